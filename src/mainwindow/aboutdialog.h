#pragma once

#include <QDialog>

// The program's name and version, the copyright line of the current year and a short
// description, in the current language. Built anew for every showing.
class AboutDialog : public QDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
