#include "platform/windows/Window.h"

#include "platform/menus/MenuBar.h"
#include "platform/windows/Application.h"
#include "platform/windows/EventLoop.h"
#include "platform/windows/GtkDialogs.h"
#include "platform/windows/Platform.h"
#include "platform/windows/Style.h"

#include <algorithm>

namespace {

struct Registered {
    std::type_index Type;
    Window* Instance;
};

// The windows reached through Instance, oldest first. Never destroyed: windows still open at
// exit go with the process.
std::vector<Registered>& Registry() {
    static auto* registry = new std::vector<Registered>();
    return *registry;
}

// Once the last open window has gone without anyone asking to quit, nothing could bring a
// window back, so the application ends.
void QuitWhenNoWindowIsLeft() {
    Application* app = Application::Current();
    if (!app || app->Quitting())
        return;
    for (const Registered& entry : Registry())
        if (entry.Instance->get_visible())
            return;
    for (Gtk::Window* toplevel : Gtk::Window::list_toplevels())
        if (toplevel->get_visible() && dynamic_cast<Window*>(toplevel))
            return;
    app->QuitApplication(app->ExitCode());
}

} // namespace

Window::Window()
    : Glib::ObjectBase("BrevantWindow"), frame_(Gtk::ORIENTATION_VERTICAL),
      content_(settings_.Width, settings_.Height) {
    frame_.pack_end(content_, true, true);
    add(frame_);
    frame_.show();
    content_.show();
}

Window::~Window() {
    // The menu bar belongs to the application, not to this window.
    if (menuBar_ && menuBar_->BarWidget().get_parent() == &frame_)
        frame_.remove(menuBar_->BarWidget());
}

void Window::ApplySettings(const WindowSettings& settings) {
    settings_ = settings;
    set_title(settings.Title);
    if (settings.Background)
        Style::SetBackgroundColour(*this, *settings.Background);
    content_.SetDesignSize(settings.Width, settings.Height);

    // The size limits bound what a person may drag a resizable window to. A window that may not
    // be resized keeps the size it is made at: without limits of ours GTK asks the window
    // manager for a minimum equal to the maximum, which ours would widen again.
    Gdk::Geometry limits{};
    limits.min_width = settings.MinWidth;
    limits.min_height = settings.MinHeight;
    limits.max_width = settings.MaxWidth;
    limits.max_height = settings.MaxHeight;
    set_geometry_hints(*this, limits,
                       settings.Resizable ? Gdk::HINT_MIN_SIZE | Gdk::HINT_MAX_SIZE
                                          : Gdk::WindowHints(0));
    set_resizable(settings.Resizable);
    set_deletable(settings.CloseButton);
    // GTK has no switch for single frame buttons; a dialog-style window shows neither
    // minimise nor maximise.
    if (!settings.MinimizeButton && !settings.MaximizeButton)
        set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
    switch (settings.Position) {
    case WindowSettings::Placement::CentredOnScreen:
        set_position(Gtk::WIN_POS_CENTER);
        break;
    case WindowSettings::Placement::CentredOnParent:
        set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
        break;
    case WindowSettings::Placement::Default:
        break;
    }
}

void Window::SetMenuBar(::MenuBar* menuBar) {
    if (menuBar_ && menuBar_->BarWidget().get_parent() == &frame_) {
        frame_.remove(menuBar_->BarWidget());
        remove_accel_group(menuBar_->ShortcutGroup());
    }
    menuBar_ = menuBar;
    if (!menuBar)
        return;
    Gtk::MenuBar& widget = menuBar->BarWidget();
    if (Gtk::Container* parent = widget.get_parent())
        parent->remove(widget);
    frame_.pack_start(widget, false, false);
    frame_.reorder_child(widget, 0);
    widget.show();
    menuBar->AttachTo(*this);
}

void Window::AddControl(Gtk::Widget& control, const std::string& name, DesignRect design,
                        unsigned anchors) {
    control.set_name(name);
    content_.Put(control, design, anchors);
    control.show();
    controls_.emplace_back(name, &control);
}

Gtk::Widget* Window::FindControl(const std::string& name) const {
    for (const auto& [controlName, control] : controls_)
        if (controlName == name)
            return control;
    return nullptr;
}

void Window::Open() {
    if (opened_)
        return;
    opened_ = true;
    Event_Opening();
    if (settings_.VisibleWhenMade && !closed_)
        show();
}

void Window::Close() {
    if (closed_)
        return;
    closed_ = true;
    try {
        Event_Closing();
    } catch (const std::exception& error) {
        ReportUnhandledError(error);
    }
    hide();
    if (modalLoop_)
        modalLoop_->quit();
    Unregister(*this);
    QuitWhenNoWindowIsLeft();
}

bool Window::on_delete_event(GdkEventAny*) {
    Close();
    return true;
}

Window* Window::FindRegistered(std::type_index type) {
    for (const Registered& entry : Registry())
        if (entry.Type == type)
            return entry.Instance;
    return nullptr;
}

void Window::Register(std::type_index type, std::unique_ptr<Window> window) {
    Registry().push_back({type, window.release()});
}

void Window::Unregister(Window& window) {
    auto& registry = Registry();
    auto found = std::find_if(registry.begin(), registry.end(),
                              [&](const Registered& entry) { return entry.Instance == &window; });
    if (found == registry.end())
        return;
    registry.erase(found);
    // The window may be closing from inside one of its own handlers; it goes once they are done.
    Glib::signal_idle().connect_once([&window] { delete &window; });
}

std::vector<Window*> Window::OpenWindows() {
    std::vector<Window*> windows;
    for (const Registered& entry : Registry())
        windows.push_back(entry.Instance);
    return windows;
}

void ShowWindow(Window& window) {
    if (window.closed_)
        return;
    window.Open();
    window.show();
    window.present();
}

void ShowWindowModal(Window& window, Gtk::Window* owner) {
    if (window.closed_)
        return;
    if (!owner)
        owner = GtkDialogs::FrontWindow();
    if (owner && owner != &window)
        window.set_transient_for(*owner);
    window.set_modal(true);

    auto loop = Glib::MainLoop::create();
    window.modalLoop_ = loop;
    auto hidden = window.signal_hide().connect([loop] { loop->quit(); });
    ShowWindow(window);
    if (!window.closed_ && window.get_visible())
        EventLoop::Run(loop);
    hidden.disconnect();
    window.modalLoop_.reset();
    window.set_modal(false);
}

void SetWindowVisible(Window& window, bool visible) {
    if (window.closed_)
        return;
    if (visible)
        ShowWindow(window);
    else
        window.hide();
}

void CloseWindow(Window& window) {
    window.Close();
}
