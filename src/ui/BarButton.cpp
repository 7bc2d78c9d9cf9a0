/*
 * Keeps a panel button's caption, size and command, and passes them to the installed ButtonHost
 * once a control exists. Until createWindow stores a handle, changes affect only the fields, which
 * createWindow then reads. Size and caption should therefore be set before it.
 */
#include "ui/BarButton.h"

#include "platform/ButtonHost.h"
#include "platform/Service.h"

BarButton::BarButton(const std::string& caption, std::uint32_t command) : commandNumber(command)
{
    setCaption(caption);
    setPosition(0.0f, 0.0f, 0.0f);
}

void BarButton::setCaption(const std::string& text)
{
    // The limit counts bytes of the string: 49 still fit, 50 bring the replacement text.
    captionText = text.size() > maxCaptionLength ? std::string(captionTooLong) : text;
    if (controlHandle != nullptr)
        Service<ButtonHost>::get().setButtonText(controlHandle, captionText);
}

void BarButton::setSize(int width, int height)
{
    controlWidth = width;
    controlHeight = height;
    multiLine = height > 45;
}

void BarButton::createWindow(const void* parent)
{
    // The style is fixed here: a later, longer caption does not make a single-line button wrap.
    ButtonControlStyle style;
    style.multiLine = multiLine || captionText.find('\n') != std::string::npos;
    controlHandle =
        Service<ButtonHost>::get().createButton(parent, captionText, style, ix, iy, controlWidth, controlHeight);
}

void BarButton::moveControl(int dx, int dy, const DisplayScale& scale)
{
    // The stored position is scaled first and the shift added afterwards, so the shift is not
    // scaled twice.
    if (controlHandle != nullptr)
        Service<ButtonHost>::get().moveButton(controlHandle, scale.position(ix) + dx, scale.position(iy) + dy,
                                              scale.length(ix, controlWidth), scale.length(iy, controlHeight));
}
