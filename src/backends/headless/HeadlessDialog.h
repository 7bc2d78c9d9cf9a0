#pragma once

#include <map>
#include <string>

#include "platform/DialogHost.h"

// An open dialog kept in memory: its caption, the texts of its controls and its focus.
class HeadlessDialog : public DialogWindow
{
public:
    explicit HeadlessDialog(const DialogTemplate& dialogTemplate);

    void setCaption(const std::string& caption) override { captionText = caption; }
    void setControlText(int controlId, const std::string& text) override;
    std::string controlText(int controlId, std::size_t maxCharacters) const override;
    void setFocus(int controlId) override { focusedControl = controlId; }
    void end() override { hasEnded = true; }
    // Shown through the installed MessageBoxHost, owned by this dialog.
    MessageBoxAnswer messageBox(const std::string& text, const std::string& caption,
                                MessageBoxButtons buttons) override;

    int id() const { return dialogId; }
    const std::string& caption() const { return captionText; }
    // The whole text of a control; empty for an id the dialog does not have.
    std::string text(int controlId) const;
    // 0 while no control has the focus.
    int focus() const { return focusedControl; }
    bool ended() const { return hasEnded; }

private:
    int dialogId;
    std::string captionText;
    std::map<int, std::string> texts;
    int focusedControl = 0;
    bool hasEnded = false;
};
