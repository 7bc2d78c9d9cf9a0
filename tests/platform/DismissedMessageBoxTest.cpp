#include <gtest/gtest.h>

#include "platform/MessageBoxHost.h"

// A box closed without a button gives the answer that asks for nothing more: "No" sends the game
// to no further friend, "Cancel" opens no account page.
TEST(DismissedMessageBox, AnswersWhatChangesNothing)
{
    const std::pair<MessageBoxButtons, MessageBoxAnswer> cases[] = {
        {MessageBoxButtons::Ok, MessageBoxAnswer::Ok},
        {MessageBoxButtons::OkCancel, MessageBoxAnswer::Cancel},
        {MessageBoxButtons::YesNo, MessageBoxAnswer::No},
    };
    for (const auto& [buttons, answer] : cases)
        EXPECT_EQ(dismissedAnswer(buttons), answer) << static_cast<unsigned>(buttons);
}
