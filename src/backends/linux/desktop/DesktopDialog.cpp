/*
 * Builds a modal GTK dialog from a template and runs it, passing what the user does to a
 * DialogProcedure. The constructor makes the widgets and records them by id; runModal lets the
 * procedure fill them in, fits the layout to the texts and turns the GTK main loop until ended is
 * set. Clicks, Escape and the close box go through command, which uses busy to refuse further
 * commands while the procedure works, and runAlive lifts that while a worker thread runs. The
 * window can vanish whenever events are handled, which sets dialog to null, so dialog has to be
 * tested again afterwards.
 */
#include "backends/linux/desktop/DesktopDialog.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "backends/linux/desktop/DesktopKeyboard.h"
#include "platform/ControlStyles.h"
#include "platform/DialogUnits.h"
#include "platform/MessageBoxHost.h"
#include "platform/Service.h"
#include "platform/TextEncoding.h"

namespace
{
using dialogUnits::pixelsAcross;
using dialogUnits::pixelsDown;

// GTK ends lines with LF alone.
std::string shown(const std::string& text)
{
    std::string lines = text;
    std::erase(lines, '\r');
    return lines;
}

// The dialog's texts as the program keeps them: lines ending in CR LF.
std::string kept(const char* text)
{
    // Puts a CR before each LF, so "a\nb" becomes "a\r\nb". Text set through shown holds no CR, so
    // the pair is not doubled on the way back.
    std::string lines;
    for (const char* at = text; *at != '\0'; ++at)
    {
        if (*at == '\n')
            lines += '\r';
        lines += *at;
    }
    return lines;
}

// As many lines as fit the height in the label's font (known once it is in the dialog), at least one.
void limitLines(GtkLabel* label, int height)
{
    PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(label), "Xg");
    int lineHeight = 0;
    pango_layout_get_pixel_size(layout, nullptr, &lineHeight);
    g_object_unref(layout);
    gtk_label_set_lines(label, lineHeight > 0 ? std::max(1, height / lineHeight) : 1);
}

std::string cut(const std::string& text, std::size_t maxCharacters)
{
    return firstCharacters(text, maxCharacters);
}
}

DesktopDialog::DesktopDialog(GtkWindow* owner, const DialogTemplate& dialogTemplate, DialogProcedure& procedure)
    : procedure(procedure)
{
    dialog = gtk_dialog_new();
    gtk_style_context_add_class(gtk_widget_get_style_context(dialog), "sandolin-dialog");
    if (owner != nullptr)
        gtk_window_set_transient_for(GTK_WINDOW(dialog), owner);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    // GTK can only ask the window manager to leave out the close box, so the flag is kept for
    // onDelete to check as well.
    hasCloseBox = (dialogTemplate.style & style::systemMenu) != 0;
    gtk_window_set_deletable(GTK_WINDOW(dialog), hasCloseBox);
    build(dialogTemplate);

    // The handlers receive a bare pointer to this object, so they must be disconnected before it
    // goes away; the destructor does that.
    g_signal_connect(dialog, "key-press-event", G_CALLBACK(onKey), this);
    g_signal_connect(dialog, "delete-event", G_CALLBACK(onDelete), this);
    g_signal_connect(dialog, "configure-event", G_CALLBACK(onConfigure), this);
    // GTK can destroy the window by itself, for example together with its owner. The handler then
    // drops the widget pointers and sets ended, which stops the loops in runModal and runAlive.
    g_signal_connect(dialog, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         auto* shownDialog = static_cast<DesktopDialog*>(self);
                         shownDialog->dialog = nullptr;
                         shownDialog->controls.clear();
                         shownDialog->ended = true;
                     }),
                     this);
}

DesktopDialog::~DesktopDialog()
{
    if (dialog != nullptr)
    {
        GtkWidget* closing = dialog;
        // Disconnecting first keeps the destroy handler from running on an object that is itself
        // being destroyed.
        g_signal_handlers_disconnect_by_data(closing, this);
        dialog = nullptr;
        gtk_widget_destroy(closing);
    }
}

void DesktopDialog::build(const DialogTemplate& dialogTemplate)
{
    // A layout asks for its own size only, whatever its controls would like (a fixed container
    // would grow the dialog to the full width of every caption); each control gets the
    // template's size.
    const int width = pixelsAcross(dialogTemplate.width);
    const int height = pixelsDown(dialogTemplate.height);
    // The current size of the layout in pixels; fitTexts starts from it and updates it.
    size = {width, height};
    layout = gtk_layout_new(nullptr, nullptr);
    gtk_layout_set_size(GTK_LAYOUT(layout), static_cast<guint>(width), static_cast<guint>(height));
    gtk_widget_set_size_request(layout, width, height);
    GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
    gtk_container_set_border_width(GTK_CONTAINER(content), 0);
    gtk_box_pack_start(GTK_BOX(content), layout, TRUE, TRUE, 0);
    for (const DialogControl& control : dialogTemplate.controls)
    {
        Control made{control.kind, nullptr, nullptr, {}};
        GtkWidget* widget = makeControl(control, made);
        const bool multiLine = (control.style & style::editMultiLine) != 0;
        const bool wraps =
            control.kind == DialogControlKind::staticText || (control.kind == DialogControlKind::edit && multiLine);
        // The first flag marks controls whose text wraps, static texts and multi-line edits; the
        // second marks just the edits among them.
        made.place = {pixelsAcross(control.x),
                      pixelsDown(control.y),
                      pixelsAcross(control.width),
                      pixelsDown(control.height),
                      wraps,
                      wraps && control.kind == DialogControlKind::edit};
        gtk_widget_set_size_request(widget, made.place.width, made.place.height);
        gtk_layout_put(GTK_LAYOUT(layout), widget, made.place.x, made.place.y);
        if (control.kind == DialogControlKind::staticText)
            limitLines(GTK_LABEL(made.text), made.place.height);
        made.widget = widget;
        controls[control.id] = made;
        // Keeps the template's sequence, in which fitTexts hands the controls to fitDialog.
        order.push_back(control.id);
        // 2 is the cancel command, which the close box sends too. Escape works only when a push
        // button carries this id.
        if (control.id == 2 &&
            (control.kind == DialogControlKind::pushButton || control.kind == DialogControlKind::defaultPushButton))
            cancelId = control.id;
    }
}

// Returns the outer widget, which is placed and sized, and stores in made.text the widget that
// holds the text. The two differ for a button (its label) and for a multi-line edit (the view
// inside the scrolled window); otherwise they are the same.
GtkWidget* DesktopDialog::makeControl(const DialogControl& control, Control& made)
{
    switch (control.kind)
    {
    case DialogControlKind::defaultPushButton:
    case DialogControlKind::pushButton: {
        GtkWidget* button = gtk_button_new_with_label(shown(control.text).c_str());
        made.text = gtk_bin_get_child(GTK_BIN(button));
        // A caption too long for its button is cut, as the button keeps the template's size.
        gtk_label_set_ellipsize(GTK_LABEL(made.text), PANGO_ELLIPSIZE_END);
        if (control.kind == DialogControlKind::defaultPushButton)
        {
            gtk_widget_set_can_default(button, TRUE);
            gtk_window_set_default(GTK_WINDOW(dialog), button);
        }
        // The handler is a plain C callback and can capture nothing, so the button itself carries
        // its id.
        g_object_set_data(G_OBJECT(button), "sandolin-control", GINT_TO_POINTER(control.id));
        g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkWidget* clicked, gpointer self) {
                             static_cast<DesktopDialog*>(self)->command(
                                 GPOINTER_TO_INT(g_object_get_data(G_OBJECT(clicked), "sandolin-control")));
                         }),
                         this);
        return button;
    }
    case DialogControlKind::edit: {
        const bool readOnly = (control.style & style::editReadOnly) != 0;
        if ((control.style & style::editMultiLine) != 0)
        {
            GtkWidget* view = gtk_text_view_new();
            gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD);
            gtk_text_view_set_editable(GTK_TEXT_VIEW(view), !readOnly);
            gtk_text_view_set_cursor_visible(GTK_TEXT_VIEW(view), !readOnly);
            gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), 3);
            gtk_text_view_set_right_margin(GTK_TEXT_VIEW(view), 3);
            made.text = view;
            GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
            // With no horizontal scrolling the view stays as wide as its frame, and the text wraps
            // there.
            gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                           (control.style & style::verticalScroll) != 0 ? GTK_POLICY_AUTOMATIC
                                                                                        : GTK_POLICY_NEVER);
            gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
            gtk_container_add(GTK_CONTAINER(scrolled), view);
            // Without the tab stop style the view cannot take the focus, so Tab passes it by.
            if ((control.style & style::tabStop) == 0)
                gtk_widget_set_can_focus(view, FALSE);
            return scrolled;
        }
        GtkWidget* entry = gtk_entry_new();
        // Enter in a single-line field presses the dialog's default button.
        gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
        gtk_editable_set_editable(GTK_EDITABLE(entry), !readOnly);
        if ((control.style & style::editPassword) != 0)
        {
            gtk_entry_set_visibility(GTK_ENTRY(entry), FALSE);
            gtk_entry_set_input_purpose(GTK_ENTRY(entry), GTK_INPUT_PURPOSE_PASSWORD);
        }
        // An entry otherwise asks for a width of many characters; at 1 the template's size request
        // decides.
        gtk_entry_set_width_chars(GTK_ENTRY(entry), 1);
        made.text = entry;
        return entry;
    }
    case DialogControlKind::groupBox: {
        GtkWidget* frame = gtk_frame_new(shown(control.text).c_str());
        if (GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(frame)))
            gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
        // The frame stands for its caption, as setControlText and controlText reach the caption
        // through the frame.
        made.text = frame;
        return frame;
    }
    case DialogControlKind::staticText:
        // Static texts are made by the code after the switch.
        break;
    }
    GtkWidget* label = gtk_label_new(shown(control.text).c_str());
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_yalign(GTK_LABEL(label), 0.0f);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    // A word longer than the line (a host name) is broken where it must be.
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    // Keeps the label's natural width small, so that a long text does not ask for more room than
    // the template gives.
    gtk_label_set_max_width_chars(GTK_LABEL(label), 1);
    // Wrapped text beyond the lines that fit the template's height ends in an ellipsis; it never
    // makes the label, and so the dialog, taller (limitLines).
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    made.text = label;
    return label;
}

void DesktopDialog::runModal()
{
    // This guard lives until runModal returns, so it covers the opened call as well as the whole
    // time the dialog is on screen.
    const DesktopKeyboard::DialogOpened heldKeysKeptOut(procedure.opensUnasked() ? HeldKeyFilter::unaskedSettleMs : 0);
    // The procedure fills in its texts before the window appears, so fitTexts below measures the
    // real ones. The window may be gone after this call, hence the test that follows.
    procedure.opened(*this);
    if (dialog == nullptr)
        return;
    gtk_widget_show_all(dialog);
    fitTexts();
    // Each iteration waits for an event and then ended is tested again. If opened has already
    // ended the dialog, the loop does not run at all.
    while (!ended)
        gtk_main_iteration();
}

void DesktopDialog::setCaption(const std::string& caption)
{
    if (dialog != nullptr)
        gtk_window_set_title(GTK_WINDOW(dialog), shown(caption).c_str());
}

void DesktopDialog::setControlText(int controlId, const std::string& text)
{
    auto found = controls.find(controlId);
    if (found == controls.end())
        return;
    const Control& control = found->second;
    const std::string utf8 = shown(text);
    // The type of the text widget picks the call, so the control's kind is not needed here. An id
    // that is not in the dialog has been ignored above.
    if (GTK_IS_ENTRY(control.text))
        gtk_entry_set_text(GTK_ENTRY(control.text), utf8.c_str());
    else if (GTK_IS_TEXT_VIEW(control.text))
        gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(control.text)), utf8.c_str(), -1);
    else if (GTK_IS_FRAME(control.text))
        gtk_frame_set_label(GTK_FRAME(control.text), utf8.c_str());
    else if (GTK_IS_LABEL(control.text))
        gtk_label_set_text(GTK_LABEL(control.text), utf8.c_str());
}

std::string DesktopDialog::controlText(int controlId, std::size_t maxCharacters) const
{
    auto found = controls.find(controlId);
    if (found == controls.end())
        return {};
    const Control& control = found->second;
    if (GTK_IS_ENTRY(control.text))
        return cut(kept(gtk_entry_get_text(GTK_ENTRY(control.text))), maxCharacters);
    if (GTK_IS_TEXT_VIEW(control.text))
    {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(control.text));
        GtkTextIter start;
        GtkTextIter end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        // The buffer returns a newly allocated copy that must be freed, unlike the entry, frame
        // and label, whose strings belong to the widget.
        gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        std::string result = cut(kept(text), maxCharacters);
        g_free(text);
        return result;
    }
    if (GTK_IS_FRAME(control.text))
    {
        // GTK returns null for a frame without a caption, which reads as empty text.
        const char* label = gtk_frame_get_label(GTK_FRAME(control.text));
        return cut(kept(label != nullptr ? label : ""), maxCharacters);
    }
    if (GTK_IS_LABEL(control.text))
        return cut(kept(gtk_label_get_text(GTK_LABEL(control.text))), maxCharacters);
    return {};
}

void DesktopDialog::setFocus(int controlId)
{
    auto found = controls.find(controlId);
    if (found != controls.end())
        gtk_widget_grab_focus(found->second.text != nullptr && GTK_IS_ENTRY(found->second.text) ? found->second.text
                                                                                                : found->second.widget);
}

MessageBoxAnswer DesktopDialog::messageBox(const std::string& text, const std::string& caption,
                                           MessageBoxButtons buttons)
{
    return Service<MessageBoxHost>::get().show(dialog, text, caption, buttons);
}

// Runs work on a second thread while this one keeps handling events. Returns true when the work
// finished with the dialog still open, and false when the dialog ended meanwhile, even if the work
// finished too.
bool DesktopDialog::runAlive(const Work& work)
{
    // The worker refers to both flags on this stack frame, so the function must not return before
    // the join, not even when the work has been abandoned.
    std::atomic<bool> abandoned{false};
    std::atomic<bool> finished{false};
    std::thread worker([&] {
        work(abandoned);
        finished.store(true);
        // Ends the main loop's wait, which may have nothing else to wake it.
        g_main_context_wakeup(nullptr);
    });
    // The command that started the work is still in progress, yet the dialog answers: Cancel,
    // the close box, Escape and being moved all work meanwhile.
    const bool commandInProgress = busy;
    // With busy cleared, command accepts a click on Cancel from within the loop below, nested
    // inside the command that called runAlive.
    busy = false;
    if (layout != nullptr)
        gtk_widget_set_sensitive(layout, TRUE);
    setCursor("progress");
    while (!finished.load() && !ended)
        gtk_main_iteration();
    if (!finished.load())
    {
        // This only asks the work to stop; the work has to look at the flag itself. The window is
        // hidden at once, so the user does not see the wait.
        abandoned.store(true);
        if (dialog != nullptr)
            gtk_widget_hide(dialog);
        // Events are still handled here, so other windows go on repainting until the worker's
        // wakeup ends the last wait.
        while (!finished.load())
            gtk_main_iteration();
    }
    worker.join();
    // A nested command leaves busy false, so the outer command's value is put back.
    busy = commandInProgress;
    // The outer command is still running and will undo this state itself when it ends.
    if (busy && layout != nullptr && dialog != nullptr)
    {
        gtk_widget_set_sensitive(layout, FALSE);
        setCursor("wait");
    }
    return !ended;
}

void DesktopDialog::setCursor(const char* name)
{
    // A dialog that has not been realized has no GdkWindow yet, and so nothing to set a cursor on.
    GdkWindow* surface = dialog != nullptr ? gtk_widget_get_window(dialog) : nullptr;
    if (surface == nullptr)
        return;
    GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(surface), name);
    gdk_window_set_cursor(surface, cursor);
    // The window holds its own reference to the cursor. The pointer is null when the cursor theme
    // has no such name.
    if (cursor != nullptr)
        g_object_unref(cursor);
}

// A command may block for seconds (a score registration measures the machine and waits for the
// server): the dialog shows that it is busy and takes no further command meanwhile, unless the
// command lets it answer while it waits (runAlive).
void DesktopDialog::command(int controlId)
{
    // Events handled further down can bring another click or Escape while a command runs; busy
    // turns them away.
    if (busy || ended || dialog == nullptr)
        return;
    busy = true;
    // Disabling the layout takes the focus away from its widget. The extra reference keeps the
    // pointer valid even if the widget is destroyed during the command.
    GtkWidget* focused = gtk_window_get_focus(GTK_WINDOW(dialog));
    if (focused != nullptr)
        g_object_ref(focused);
    GdkWindow* surface = gtk_widget_get_window(dialog);
    GdkCursor* waiting =
        surface != nullptr ? gdk_cursor_new_from_name(gdk_window_get_display(surface), "wait") : nullptr;
    if (surface != nullptr)
        gdk_window_set_cursor(surface, waiting);
    // Disabled before the pending events are handled, so that their repaint shows it. That loop
    // stops after 100 rounds, so a steady stream of events cannot hold the command back for good.
    gtk_widget_set_sensitive(layout, FALSE);
    // Shown before the procedure blocks: the busy state, and every window's pending paint.
    for (int handled = 0; handled < 100 && gtk_events_pending(); ++handled)
        gtk_main_iteration_do(FALSE);
    // Sends the drawing to the display now, as the main loop may not turn again until the
    // procedure returns.
    if (surface != nullptr)
        gdk_display_flush(gdk_window_get_display(surface));

    procedure.command(*this, controlId);

    // The procedure may have led to the window's destruction, after which only the references
    // taken above are left to release.
    if (dialog != nullptr)
    {
        // A caption set by the command (a button's "Try again") shows whole too.
        fitTexts();
        // Read before the layout is enabled again: a focus found here was set during the command
        // and wins. Otherwise the focus returns to the earlier widget, provided that it is still
        // inside this dialog.
        GtkWidget* requested = gtk_window_get_focus(GTK_WINDOW(dialog));
        gtk_widget_set_sensitive(layout, TRUE);
        if (requested == nullptr && focused != nullptr && gtk_widget_get_toplevel(focused) == dialog)
            gtk_widget_grab_focus(focused);
        if (GdkWindow* shownSurface = gtk_widget_get_window(dialog))
            gdk_window_set_cursor(shownSurface, nullptr);
    }
    if (waiting != nullptr)
        g_object_unref(waiting);
    if (focused != nullptr)
        g_object_unref(focused);
    busy = false;
}

namespace
{
// Lets fitDialog ask for text sizes by index without knowing GTK. An index is a position in the
// list of places that fitTexts passes along.
class GtkTextMeasure : public DialogTextMeasure
{
public:
    GtkTextMeasure(std::function<int(std::size_t)> caption, std::function<int(std::size_t, int)> wrapped)
        : caption(std::move(caption)), wrapped(std::move(wrapped))
    {
    }
    int captionWidth(std::size_t control) override { return caption(control); }
    int wrappedHeight(std::size_t control, int width) override { return wrapped(control, width); }

private:
    std::function<int(std::size_t)> caption;
    std::function<int(std::size_t, int)> wrapped;
};

// The pixel size of the text in the widget's font, wrapped at width (unwrapped when width is 0).
WindowSize textSize(GtkWidget* widget, const char* text, int width)
{
    PangoLayout* measured = gtk_widget_create_pango_layout(widget, text);
    if (width > 0)
    {
        // Pango counts in units of 1/1024 pixel, so a width of 100 is passed as 102400.
        pango_layout_set_width(measured, width * PANGO_SCALE);
        pango_layout_set_wrap(measured, PANGO_WRAP_WORD_CHAR);
    }
    WindowSize size;
    pango_layout_get_pixel_size(measured, &size.width, &size.height);
    g_object_unref(measured);
    return size;
}
}

// The width in pixels at which the control shows its whole caption; 0 for a kind whose caption is
// not fitted.
int DesktopDialog::captionWidth(const Control& control) const
{
    if (control.kind == DialogControlKind::groupBox)
    {
        GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(control.text));
        if (label == nullptr)
            return 0;
        // The label stands a little in from the frame's corner, with room on its right.
        return textSize(label, gtk_label_get_text(GTK_LABEL(label)), 0).width + 24;
    }
    if (control.kind != DialogControlKind::pushButton && control.kind != DialogControlKind::defaultPushButton)
        return 0;
    // The button's own padding and border around its label's whole text.
    int buttonWidth = 0;
    gtk_widget_get_preferred_width(control.widget, nullptr, &buttonWidth);
    int labelWidth = 0;
    gtk_widget_get_preferred_width(control.text, nullptr, &labelWidth);
    const int text = textSize(control.text, gtk_label_get_text(GTK_LABEL(control.text)), 0).width;
    // What the button needs beyond its label, plus the full text. A button of 100 around a label
    // of 70 leaves 30, so a text 90 wide needs 120.
    return std::max(0, buttonWidth - labelWidth) + text;
}

// The height in pixels that the text needs when wrapped at the given width; 0 for a control that
// is neither a label nor a text view.
int DesktopDialog::wrappedHeight(const Control& control, int width) const
{
    if (GTK_IS_LABEL(control.text))
        return textSize(control.text, gtk_label_get_text(GTK_LABEL(control.text)), width).height;
    if (!GTK_IS_TEXT_VIEW(control.text))
        return 0;
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(control.text));
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    // The view's margins and the scroll bar's room across, the frame's border both ways.
    constexpr int across = 6 + 20 + 4;
    constexpr int down = 4 + 4;
    // A view 200 wide wraps its text at 170. The lower bound is 1 because textSize takes 0 to mean
    // no wrapping.
    const int height = textSize(control.text, text, std::max(1, width - across)).height + down;
    g_free(text);
    return height;
}

// Moves and enlarges the controls so that their texts fit, starting from the places they have now.
// It runs when the dialog opens and again after each command that leaves the window standing, as
// either may have changed a text.
void DesktopDialog::fitTexts()
{
    if (dialog == nullptr || layout == nullptr)
        return;
    std::vector<FitControl> places;
    // These point into controls, which must not gain or lose entries until the function ends.
    // Index i means the same control here and in places.
    std::vector<Control*> fitted;
    for (int id : order)
    {
        Control& control = controls.at(id);
        places.push_back(control.place);
        fitted.push_back(&control);
    }
    GtkTextMeasure measure([&](std::size_t index) { return captionWidth(*fitted[index]); },
                           [&](std::size_t index, int width) { return wrappedHeight(*fitted[index], width); });
    // The dialog stays within the screen's work area, less room for its caption.
    int largest = size.height;
    if (GdkDisplay* display = gtk_widget_get_display(dialog))
    {
        // Some displays name no primary monitor; the first one then serves.
        GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
        if (monitor == nullptr)
            monitor = gdk_display_get_monitor(display, 0);
        if (monitor != nullptr)
        {
            GdkRectangle area;
            gdk_monitor_get_workarea(monitor, &area);
            // The limit never falls below the present height: a work area of 1040 allows 960,
            // while one of 600 allows 520, or 560 if the dialog is already that high.
            largest = std::max(size.height, area.height - 80);
        }
    }
    const WindowSize grown = fitDialog(places, size, measure, largest);
    for (std::size_t i = 0; i < fitted.size(); ++i)
    {
        Control& control = *fitted[i];
        const FitControl& place = places[i];
        // control.place still holds the old position, so controls that fitDialog left alone are
        // skipped.
        if (place.x == control.place.x && place.y == control.place.y && place.width == control.place.width &&
            place.height == control.place.height)
            continue;
        control.place = place;
        gtk_widget_set_size_request(control.widget, place.width, place.height);
        gtk_layout_move(GTK_LAYOUT(layout), control.widget, place.x, place.y);
        // The number of lines was set for the old height and has to follow the new one.
        if (control.kind == DialogControlKind::staticText)
            limitLines(GTK_LABEL(control.text), place.height);
    }
    if (grown.width == size.width && grown.height == size.height)
        return;
    size = grown;
    gtk_layout_set_size(GTK_LAYOUT(layout), static_cast<guint>(size.width), static_cast<guint>(size.height));
    // The window is not resizable by the user and takes its size from what its content requests,
    // so this is what makes it grow.
    gtk_widget_set_size_request(layout, size.width, size.height);
}

gboolean DesktopDialog::onKey(GtkWidget*, GdkEventKey* event, gpointer self)
{
    auto* shownDialog = static_cast<DesktopDialog*>(self);
    if (event->keyval != GDK_KEY_Escape)
        return FALSE;
    // Escape is the cancel button's, and does nothing in a dialog without one.
    if (shownDialog->cancelId != 0)
        shownDialog->command(shownDialog->cancelId);
    // Stops the key here, as GtkDialog has its own Escape binding that would close the window.
    // Other keys were passed on above with FALSE.
    return TRUE;
}

gboolean DesktopDialog::onDelete(GtkWidget*, GdkEvent*, gpointer self)
{
    auto* shownDialog = static_cast<DesktopDialog*>(self);
    // The close box gives the cancel command, which the dialog's procedure may ignore.
    if (shownDialog->hasCloseBox)
        shownDialog->command(2);
    // TRUE keeps GTK from destroying the window; whether the dialog ends is left to the procedure.
    return TRUE;
}

gboolean DesktopDialog::onConfigure(GtkWidget*, GdkEventConfigure* event, gpointer self)
{
    auto* shownDialog = static_cast<DesktopDialog*>(self);
    // The event also comes when only the size changes, so the position is compared and moved is
    // called just for a real move.
    if (event->x != shownDialog->lastX || event->y != shownDialog->lastY)
    {
        shownDialog->lastX = event->x;
        shownDialog->lastY = event->y;
        shownDialog->procedure.moved();
    }
    // FALSE lets GTK go on with its own handling of the event.
    return FALSE;
}
