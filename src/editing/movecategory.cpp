#include "mainwindow/appinstaller.h"

#include "app/prompts.h"
#include "app/translator.h"
#include "editing/tabstructure.h"

#include <QPlainTextEdit>

#include <algorithm>

namespace {

// What a move changes, kept as it was, so that a failed save can put it back: the two lists
// of titles, and the destination's members, to which the move may add a list.
class TabsBefore {
public:
    TabsBefore(const JsonRef& source, const JsonRef& destination)
        : source_titles_(source->array_member("categories"))
        , destination_titles_(destination->array_member("categories"))
        , destination_(destination)
        , destination_members_(destination->members())
    {
        if (source_titles_)
            source_items_ = source_titles_->items();
        if (destination_titles_)
            destination_items_ = destination_titles_->items();
    }

    void restore() const
    {
        // When source and destination are one tab, both copies are the same.
        if (destination_titles_)
            destination_titles_->items() = destination_items_;
        destination_->members() = destination_members_;
        if (source_titles_)
            source_titles_->items() = source_items_;
    }

private:
    JsonRef source_titles_;
    JsonRef destination_titles_;
    JsonRef destination_;
    std::vector<JsonValue::Member> destination_members_;
    std::vector<JsonRef> source_items_;
    std::vector<JsonRef> destination_items_;
};

} // namespace

void AppInstaller::move_category(const QString& category_to_move, const std::optional<QString>& source_tab_name,
                                 const QString& destination_tab_name)
{
    const JsonRef source = source_tab_name ? tabstructure::find_tab(config, *source_tab_name) : nullptr;
    const JsonRef destination = tabstructure::find_tab(config, destination_tab_name);
    // A tab without a list of titles lists none; a list of another kind is not ours to replace.
    const auto unusable = [](const JsonRef& tab) {
        return !tab || (tab->contains("categories") && !tab->array_member("categories"));
    };
    if (unusable(source) || unusable(destination)) {
        prompts::critical(this, translator->get(QStringLiteral("unexpected_error_title")),
                          translator->get(QStringLiteral("move_category_error")));
        return;
    }

    const TabsBefore before(source, destination);
    const QString console_before = output_console->toPlainText();

    if (const JsonRef source_titles = source->array_member("categories")) {
        std::vector<JsonRef>& titles = source_titles->items();
        const auto found = std::find_if(titles.begin(), titles.end(), [&](const JsonRef& title) {
            return title->is_string() && title->as_qstring() == category_to_move;
        });
        if (found != titles.end())
            titles.erase(found);
    }
    JsonRef destination_titles = destination->array_member("categories");
    if (!destination_titles) {
        destination_titles = JsonValue::make_array();
        destination->set("categories", destination_titles);
    }
    destination_titles->items().push_back(JsonValue::make_string(category_to_move));

    output_console->setPlainText(translator->get(
        QStringLiteral("move_category_success"),
        {{QStringLiteral("category"), category_to_move}, {QStringLiteral("tab"), destination_tab_name}}));
    _save_and_reload([this, before, console_before] {
        before.restore();
        output_console->setPlainText(console_before); // nothing was moved after all
    });
}
