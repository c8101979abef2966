// The floors of the start-up figure: a Qt program that shows one empty main window, or, with a
// number as its argument, a main window whose scroll area holds that many bare rows (the shape
// of an application row: a widget with a grid of six children, texts set, nothing else). A
// second number makes that many check boxes with a text under a hidden widget outside the
// window first, as a catalogue's registry of marks.

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QWidget* bare_row(int number, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* grid = new QGridLayout(row);
    const QString name = QStringLiteral("Application Number %1 with a longish name").arg(number);
    grid->addWidget(new QLabel(QStringLiteral("\u22EE"), row), 0, 0);
    grid->addWidget(new QLabel(row), 0, 1);
    grid->addWidget(new QCheckBox(name, row), 0, 2);
    grid->addWidget(new QLabel(name.left(2), row), 0, 3);
    auto* description = new QLabel(QStringLiteral("A short description of application %1 that wraps.").arg(number), row);
    description->setWordWrap(true);
    grid->addWidget(description, 0, 4);
    grid->addWidget(new QToolButton(row), 0, 5);
    return row;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 0;
    const int boxes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    QWidget holder;
    for (int number = 0; number < boxes; ++number)
        new QCheckBox(QStringLiteral("Application Number %1 with a longish name").arg(number), &holder);
    QMainWindow window;
    if (rows > 0) {
        auto* area = new QScrollArea(&window);
        area->setWidgetResizable(true);
        auto* content = new QWidget(area);
        auto* layout = new QVBoxLayout(content);
        for (int number = 0; number < rows; ++number)
            layout->addWidget(bare_row(number, content));
        area->setWidget(content);
        window.setCentralWidget(area);
    }
    window.show();
    return app.exec();
}
