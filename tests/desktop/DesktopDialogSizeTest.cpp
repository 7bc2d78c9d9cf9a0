/*
 * Checks that four dialogs, filled with their texts in English, French and German, open at exactly
 * the pixel size worked out from their templates. For each language the test loads the shared
 * string table, then runs each dialog modally with a procedure that fills in the texts on opening
 * and starts a timer. The timer fires while the dialog is up, reads the window's size and ends the
 * dialog, which brings control back to the expectations. The table has to be loaded before a
 * dialog runs, because the procedure looks its texts up in the shared instance.
 */
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cstdlib>
#include <map>

#include "DesktopSession.h"
#include "backends/linux/desktop/DesktopDialog.h"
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
    // Control id to string table key; the keys are looked up only when the dialog opens, so one
    // entry serves all three languages.
    std::map<int, const char*> controls;
};

const DialogTexts dialogs[] = {
    { dialogId::information, "[txt_info_gamerules_head]",
      { { controlId::infoText, "[txt_info_gamerules_body]" }, { controlId::ok, "[ok]" } } },
    { dialogId::yesNo, "[regquery_head]",
      { { controlId::promptText, "[regquery_body]" }, { controlId::yes, "[yes]" }, { controlId::no, "[no]" } } },
    { dialogId::registration, "[reg_head_begin]",
      { { controlId::registrationText, "[reg_body]" },
        { controlId::ok, "[reg_sending_btn]" },
        { controlId::cancel, "[cancel]" },
        { controlId::newUserButton, "[reg_newuser_btn]" },
        { controlId::userNameGroup, "[reg_user_grp]" },
        { controlId::passwordGroup, "[reg_passwd_grp]" } } },
    { dialogId::sendGame, "[sendgame_head]",
      { { controlId::sendGameText, "[sendgame_body]" },
        { controlId::ok, "[sendgame_send]" },
        { controlId::cancel, "[cancel]" },
        { controlId::senderGroup, "[sendgame_sender]" },
        { controlId::recipientGroup, "[sendgame_recipient]" } } },
};

// Fills the dialog in, and once it is on the screen measures its window and ends it.
class MeasuringProcedure : public DialogProcedure
{
public:
    explicit MeasuringProcedure(const DialogTexts& texts) : texts(texts) {}

    void opened(DialogWindow& dialog) override
    {
        const StringTable& table = StringTable::instance();
        dialog.setCaption(table.lookup(texts.caption));
        for (const auto& [id, key] : texts.controls)
            dialog.setControlText(id, table.lookup(key));
        shown = &dialog;
        // The timer keeps a bare pointer to this procedure, which must therefore outlive it:
        // measure ends the dialog and removes the timer in the same call.
        g_timeout_add(50, measure, this);
    }
    void command(DialogWindow&, int) override {}
    void moved() override {}

    int width = 0;
    int height = 0;

private:
    static gboolean measure(gpointer self)
    {
        auto* procedure = static_cast<MeasuringProcedure*>(self);
        // The caller owns the list but not the windows in it: when at runs out, the comma
        // expression frees the list and yields false, which ends the loop.
        for (GList* list = gtk_window_list_toplevels(), *at = list; at != nullptr || (g_list_free(list), false);
             at = at->next)
        {
            GtkWidget* window = GTK_WIDGET(at->data);
            if (!GTK_IS_DIALOG(window) || !gtk_widget_get_mapped(window))
                continue;
            GdkWindow* surface = gtk_widget_get_window(window);
            procedure->width = gdk_window_get_width(surface);
            procedure->height = gdk_window_get_height(surface);
        }
        // A width of 0 means that no mapped dialog has been found yet. The timer tries again every
        // 50 ms and gives up at the 100th miss, after about five seconds, leaving the size at 0
        // for the expectations to catch.
        if (procedure->width == 0 && ++procedure->attempts < 100)
            return G_SOURCE_CONTINUE;
        procedure->shown->end();
        return G_SOURCE_REMOVE;
    }

    const DialogTexts& texts;
    DialogWindow* shown = nullptr;
    int attempts = 0;
};
}

// The dialogs' controls sit in a layout of the template's size, in dialog units of the 8-point
// font: the dialog has exactly that size, whatever the language's texts.
TEST(DesktopDialogs, EveryDialogIsTheSizeOfItsTemplateInEveryLanguage)
{
    DesktopSession desktop;
    ASSERT_TRUE(desktop.ready());
    // Both variables are read when GTK opens its display, so they must be set before
    // gtk_init_check.
    setenv("DISPLAY", desktop.displayName().c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    installDesktopStyle();
    const TableNames names = tableNamesOf(OnlineConfig{});
    for (Language language : { Language::english, Language::french, Language::german })
    {
        StringTable::instance().load(builtInTable(language, names));
        for (const DialogTexts& texts : dialogs)
        {
            SCOPED_TRACE("dialog " + std::to_string(texts.id) + " in language " +
                         std::to_string(static_cast<int>(language)));
            const DialogTemplate* shape = dialogTemplate(texts.id);
            ASSERT_NE(shape, nullptr);
            MeasuringProcedure procedure(texts);
            DesktopDialog(nullptr, *shape, procedure).runModal();
            // Integer arithmetic, multiplied before it is divided: a template of 201 by 101 units
            // gives 301 by 164 pixels.
            EXPECT_EQ(procedure.width, shape->width * 3 / 2);
            EXPECT_EQ(procedure.height, shape->height * 13 / 8);
        }
    }
}
