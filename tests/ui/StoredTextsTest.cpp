// The user name lives in UTF-8 while the program runs and in Windows-1252 where it is stored.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "backends/headless/HeadlessDialog.h"
#include "ui/DialogTemplates.h"
#include "ui/RegistrationDialog.h"

namespace
{
using namespace controlId;

class StoredTexts : public UiFixture
{
protected:
    // The base constructor has already opened the settings and built the menu and panel that
    // loadLanguage passes on.
    StoredTexts() { loadLanguage(0); }
};

TEST_F(StoredTexts, TheLastUserNameIsReadAndWrittenInWindows1252)
{
    // The byte E9 is é in Windows-1252; UTF-8 needs the two bytes C3 A9 for it, which is what the
    // record must hold.
    settings.writeString("lastLogin", "Jos\xE9@x.example");
    prepareRegistration(record, bestScore, settings, requests, storedPlayTime);
    EXPECT_EQ(record.userName, "Jos\xC3\xA9@x.example");

    bestScore.set(700);
    game.currentScore = 700;
    // Scripted before the command runs, since the procedure gets no chance to wait for an answer.
    answer("messagebox cancel");
    RegistrationDialog procedure(dialogContext);
    HeadlessDialog dialog(*dialogTemplate(dialogId::registration));
    procedure.opened(dialog);
    EXPECT_EQ(dialog.text(userNameEdit), "Jos\xC3\xA9@x.example");
    dialog.setControlText(userNameEdit, "Fran\xC3\xA7oise@x.example");
    dialog.setControlText(passwordEdit, "pw");
    procedure.command(dialog, ok);
    ASSERT_TRUE(dialog.ended());
    // The typed pair C3 A7 is stored as the single byte E7.
    EXPECT_STREQ(settings.readString("lastLogin"), "Fran\xE7oise@x.example");
}
}
