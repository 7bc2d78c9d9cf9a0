#pragma once

#include <string>

#include "ui/GameDialog.h"

// Takes the user's and a friend's e-mail address and has the maker's site mail the game; stays
// open for more friends while the user says so. "Sent" is said only once a browser took the
// site's page.
class SendGameDialog : public GameDialog
{
public:
    static constexpr std::size_t maxAddressLength = 99;

    using GameDialog::GameDialog;
    void opened(DialogWindow& dialog) override;
    void command(DialogWindow& dialog, int controlId) override;

private:
    void send(DialogWindow& dialog);
    // False, with the complaint said and the edit focused, for a text that is no address.
    bool addressAccepted(DialogWindow& dialog, const std::string& address, int editId, const char* complaintKey);
};
