#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ButtonHost.h"

// Push buttons kept in memory; the control token is the button's record.
class HeadlessButtonHost : public ButtonHost
{
public:
    struct Button
    {
        const void* parent;
        std::string caption;
        ButtonControlStyle style;
        int x, y, width, height;
    };

    void* createButton(const void* parentWindow, const std::string& caption, ButtonControlStyle style, int x, int y,
                       int width, int height) override;
    void setButtonText(void* control, const std::string& caption) override;
    void moveButton(void* control, int x, int y, int width, int height) override;

    // In the order of creation.
    std::vector<const Button*> buttons() const;

private:
    std::vector<std::unique_ptr<Button>> created;
};
