#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cstdlib>
#include <map>

#include "DesktopSession.h"
#include "backends/linux/desktop/DesktopDialog.h"
#include "backends/linux/desktop/DesktopMessageBox.h"
#include "backends/linux/desktop/DesktopStyle.h"
#include "online/OnlineConfig.h"
#include "ui/BuiltInTables.h"
#include "ui/DialogTemplates.h"
#include "ui/StringTable.h"

namespace
{
// The longest texts each dialog shows, as its procedure fills them in.
struct DialogTexts
{
    int id;
    const char* caption;
    std::map<int, const char*> controls;
};

const DialogTexts dialogs[] = {
    {dialogId::information,
     "[txt_info_gamerules_head]",
     {{controlId::infoText, "[txt_info_gamerules_body]"}, {controlId::ok, "[ok]"}}},
    {dialogId::yesNo,
     "[regquery_head]",
     {{controlId::promptText, "[regquery_body]"}, {controlId::yes, "[yes]"}, {controlId::no, "[no]"}}},
    {dialogId::registration,
     "[reg_head_begin]",
     {{controlId::registrationText, "[reg_body]"},
      {controlId::ok, "[reg_sending_btn]"},
      {controlId::cancel, "[cancel]"},
      {controlId::newUserButton, "[reg_newuser_btn]"},
      {controlId::userNameGroup, "[reg_user_grp]"},
      {controlId::passwordGroup, "[reg_passwd_grp]"}}},
    {dialogId::sendGame,
     "[sendgame_head]",
     {{controlId::sendGameText, "[sendgame_body]"},
      {controlId::ok, "[sendgame_send]"},
      {controlId::cancel, "[cancel]"},
      {controlId::senderGroup, "[sendgame_sender]"},
      {controlId::recipientGroup, "[sendgame_recipient]"}}},
};

// The texts of the dialog's labels (buttons', group boxes' and static ones) that are cut short, and
// of its text views that need scrolling.
void collectCut(GtkWidget* widget, std::vector<std::string>& cut)
{
    if (GTK_IS_LABEL(widget) && gtk_widget_get_mapped(widget) &&
        pango_layout_is_ellipsized(gtk_label_get_layout(GTK_LABEL(widget))))
        cut.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
    if (GTK_IS_SCROLLED_WINDOW(widget))
    {
        GtkAdjustment* down = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(widget));
        if (gtk_adjustment_get_upper(down) > gtk_adjustment_get_page_size(down) + 0.5)
            cut.emplace_back("(a text that scrolls)");
    }
    if (GTK_IS_FRAME(widget))
        if (GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(widget)))
            collectCut(label, cut);
    if (GTK_IS_CONTAINER(widget))
    {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* at = children; at != nullptr; at = at->next)
            collectCut(GTK_WIDGET(at->data), cut);
        g_list_free(children);
    }
}

// Fills the dialog in, and once it is on the screen and has settled, measures its window, notes
// the texts that do not show whole, and ends it.
class MeasuringProcedure : public DialogProcedure
{
public:
    MeasuringProcedure(const DialogTexts& texts, const StringTable& table) : texts(texts), table(table) {}

    void opened(DialogWindow& dialog) override
    {
        dialog.setCaption(table.lookup(texts.caption));
        for (const auto& [id, key] : texts.controls)
            dialog.setControlText(id, table.lookup(key));
        shown = &dialog;
        g_timeout_add(50, measure, this);
    }
    void command(DialogWindow&, int) override {}
    void moved() override {}

    int width = 0;
    int height = 0;
    std::vector<std::string> cut;

private:
    static gboolean measure(gpointer self)
    {
        auto* procedure = static_cast<MeasuringProcedure*>(self);
        for (GList *list = gtk_window_list_toplevels(), *at = list; at != nullptr || (g_list_free(list), false);
             at = at->next)
        {
            GtkWidget* window = GTK_WIDGET(at->data);
            if (!GTK_IS_DIALOG(window) || !gtk_widget_get_mapped(window))
                continue;
            GdkWindow* surface = gtk_widget_get_window(window);
            const int width = gdk_window_get_width(surface);
            const int height = gdk_window_get_height(surface);
            // Settled: the same size twice in a row.
            procedure->settled = width == procedure->width && height == procedure->height && width > 0;
            procedure->width = width;
            procedure->height = height;
            procedure->cut.clear();
            collectCut(window, procedure->cut);
        }
        if (!procedure->settled && ++procedure->attempts < 100)
            return G_SOURCE_CONTINUE;
        procedure->shown->end();
        return G_SOURCE_REMOVE;
    }

    const DialogTexts& texts;
    const StringTable& table;
    DialogWindow* shown = nullptr;
    int attempts = 0;
    bool settled = false;
};

// GTK opens its display once per process: the dialogs of every test go to one desktop, a German
// one for the desktop's own labels.
class DesktopDialogs : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        desktop = new DesktopSession;
        if (!desktop->ready())
            return;
        setenv("DISPLAY", desktop->displayName().c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        setenv("LANGUAGE", "de", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        displayOpen = gtk_init_check(nullptr, nullptr);
        installDesktopStyle();
    }
    static void TearDownTestSuite()
    {
        delete desktop;
        desktop = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(displayOpen) << "no virtual X server"; }

    static DesktopSession* desktop;
    static bool displayOpen;
};

DesktopSession* DesktopDialogs::desktop = nullptr;
bool DesktopDialogs::displayOpen = false;
}

// The dialogs' controls sit in a layout of the template's size, in dialog units of the 8-point
// font, grown where a language's texts need more: no caption, label or text is cut in any of them.
TEST_F(DesktopDialogs, EveryDialogShowsItsWholeTextsInEveryLanguage)
{
    const TableNames names = tableNamesOf(OnlineConfig{});
    for (Language language : {Language::english, Language::french, Language::german})
    {
        StringTable table;
        table.load(builtInTable(language, names));
        for (const DialogTexts& texts : dialogs)
        {
            SCOPED_TRACE("dialog " + std::to_string(texts.id) + " in language " +
                         std::to_string(static_cast<int>(language)));
            const DialogTemplate* shape = dialogTemplate(texts.id);
            ASSERT_NE(shape, nullptr);
            MeasuringProcedure procedure(texts, table);
            DesktopDialog(nullptr, *shape, procedure).runModal();
            EXPECT_GE(procedure.width, shape->width * 3 / 2);
            EXPECT_GE(procedure.height, shape->height * 13 / 8);
            EXPECT_EQ(procedure.cut, std::vector<std::string>{});
        }
    }
}

// The game's words on a message box's buttons, whatever the desktop's language (the tests' desktop
// speaks German): the game's French ones here.
TEST_F(DesktopDialogs, MessageBoxButtonsCarryTheGamesWordsNotTheDesktops)
{
    const MessageBoxWords french{"OK", "Annuler", "Oui", "Non"};
    const struct
    {
        MessageBoxButtons buttons;
        std::vector<std::pair<GtkResponseType, const char*>> labels;
    } boxes[] = {
        {MessageBoxButtons::YesNo, {{GTK_RESPONSE_YES, "Oui"}, {GTK_RESPONSE_NO, "Non"}}},
        {MessageBoxButtons::OkCancel, {{GTK_RESPONSE_OK, "OK"}, {GTK_RESPONSE_CANCEL, "Annuler"}}},
        {MessageBoxButtons::Ok, {{GTK_RESPONSE_OK, "OK"}}},
    };
    for (const auto& box : boxes)
    {
        struct Seen
        {
            std::vector<std::pair<GtkResponseType, const char*>> expected;
            std::vector<std::string> labels;
        } seen{box.labels, {}};
        g_timeout_add(
            100,
            +[](gpointer data) -> gboolean {
                auto* seen = static_cast<Seen*>(data);
                for (GList *list = gtk_window_list_toplevels(), *at = list; at != nullptr; at = at->next)
                {
                    if (!GTK_IS_MESSAGE_DIALOG(at->data) || !gtk_widget_get_mapped(GTK_WIDGET(at->data)))
                        continue;
                    for (const auto& [response, label] : seen->expected)
                    {
                        GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(at->data), response);
                        seen->labels.push_back(button != nullptr ? gtk_button_get_label(GTK_BUTTON(button)) : "");
                    }
                    gtk_dialog_response(GTK_DIALOG(at->data), seen->expected.back().first);
                    g_list_free(list);
                    return G_SOURCE_REMOVE;
                }
                return G_SOURCE_CONTINUE;
            },
            &seen);
        DesktopMessageBox messageBox;
        messageBox.useWords(french);
        messageBox.show(nullptr, "text", "caption", box.buttons);
        std::vector<std::string> expected;
        for (const auto& [response, label] : box.labels)
            expected.emplace_back(label);
        EXPECT_EQ(seen.labels, expected);
    }
}

// A box closed without one of its buttons (Escape, its close box) answers what changes nothing:
// "No" sends the game to no further friend, "Cancel" opens no account page.
TEST_F(DesktopDialogs, AMessageBoxClosedWithoutAButtonAnswersWhatChangesNothing)
{
    const std::pair<MessageBoxButtons, MessageBoxAnswer> cases[] = {
        {MessageBoxButtons::YesNo, MessageBoxAnswer::No},
        {MessageBoxButtons::OkCancel, MessageBoxAnswer::Cancel},
        {MessageBoxButtons::Ok, MessageBoxAnswer::Ok},
    };
    for (const auto& [buttons, expected] : cases)
    {
        g_timeout_add(
            100,
            +[](gpointer) -> gboolean {
                for (GList *list = gtk_window_list_toplevels(), *at = list; at != nullptr; at = at->next)
                {
                    if (!GTK_IS_MESSAGE_DIALOG(at->data) || !gtk_widget_get_mapped(GTK_WIDGET(at->data)))
                        continue;
                    gtk_dialog_response(GTK_DIALOG(at->data), GTK_RESPONSE_DELETE_EVENT);
                    g_list_free(list);
                    return G_SOURCE_REMOVE;
                }
                return G_SOURCE_CONTINUE;
            },
            nullptr);
        EXPECT_EQ(DesktopMessageBox().show(nullptr, "text", "caption", buttons), expected)
            << static_cast<unsigned>(buttons);
    }
}
