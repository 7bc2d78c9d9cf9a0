/*
 * Keeps the control texts in a map by control id, filled from the template, so that reads and
 * writes need no real window.
 */
#include "backends/headless/HeadlessDialog.h"

#include "platform/Service.h"
#include "platform/TextEncoding.h"

HeadlessDialog::HeadlessDialog(const DialogTemplate& dialogTemplate) : dialogId(dialogTemplate.id)
{
    // Where controls share an id, the text of the last one stays.
    for (const DialogControl& control : dialogTemplate.controls)
        texts[control.id] = control.text;
}

void HeadlessDialog::setControlText(int controlId, const std::string& text)
{
    // Like a real dialog, text for a control it does not have goes nowhere.
    auto control = texts.find(controlId);
    if (control != texts.end())
        control->second = text;
}

std::string HeadlessDialog::controlText(int controlId, std::size_t maxCharacters) const
{
    return firstCharacters(text(controlId), maxCharacters);
}

std::string HeadlessDialog::text(int controlId) const
{
    // Unlike operator[], find adds no entry for an unknown id, so asking for one leaves the dialog
    // unchanged.
    auto control = texts.find(controlId);
    return control == texts.end() ? std::string() : control->second;
}

MessageBoxAnswer HeadlessDialog::messageBox(const std::string& text, const std::string& caption,
                                            MessageBoxButtons buttons)
{
    return Service<MessageBoxHost>::get().show(this, text, caption, buttons);
}
