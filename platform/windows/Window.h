#pragma once

#include "platform/drawing/Colour.h"
#include "platform/windows/AnchorLayout.h"

#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/window.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

class MenuBar;

// A window's design settings, applied in one go by Window::ApplySettings.
struct WindowSettings {
    enum class Placement { Default, CentredOnScreen, CentredOnParent };

    std::string Title;
    int Width = 600; // of the content, below any menu bar
    int Height = 400;
    int MinWidth = 64;
    int MinHeight = 64;
    int MaxWidth = 32000;
    int MaxHeight = 32000;
    bool CloseButton = true;
    bool MinimizeButton = true;
    bool MaximizeButton = true;
    bool Resizable = true;
    Placement Position = Placement::Default;
    bool VisibleWhenMade = true;
    std::optional<Colour> Background;
};

// Base of the program's windows. A derived class builds itself in its constructor: settings,
// menu bar, then controls at design positions. A window of a class that has one instance at a
// time is reached through Instance<T>(), which makes it on first use and raises its opening
// event; other windows are made by their caller and shown with ShowWindow or ShowWindowModal.
class Window : public Gtk::Window {
public:
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The open window of class T, made (and opened) when there is none.
    template <class T> static T& Instance();
    // The open window of class T, or null; never makes one.
    template <class T> static T* Find();

    // Every open window reached through Instance, oldest first.
    static std::vector<Window*> OpenWindows();

    // The control added under this name, of the given kind; throws std::logic_error when the
    // window has no such control.
    template <class C> C& Control(const std::string& name) const;
    Gtk::Widget* FindControl(const std::string& name) const;

    AnchorLayout& Content() { return content_; }
    const WindowSettings& Settings() const { return settings_; }
    ::MenuBar* MenuBar() const { return menuBar_; }
    bool IsOpened() const { return opened_; }
    bool IsClosed() const { return closed_; }

protected:
    Window();

    void ApplySettings(const WindowSettings& settings);

    // Carries the menu bar the application shares with this window (its commands then go to
    // this window's bound actions); null removes it.
    void SetMenuBar(::MenuBar* menuBar);

    // Makes a control, names it and places it. The name finds and styles the control; assistive
    // technologies read its text, its caption or the label beside it instead (LabelControl).
    template <class C, class... Args>
    C& AddControl(const std::string& name, DesignRect design, unsigned anchors, Args&&... args);
    void AddControl(Gtk::Widget& control, const std::string& name, DesignRect design,
                    unsigned anchors);

    // Raised once, after settings, menu bar and controls exist.
    virtual void Event_Opening() {}
    // Raised once when the window closes, whatever closes it.
    virtual void Event_Closing() {}

    bool on_delete_event(GdkEventAny* event) override;

private:
    friend void ShowWindow(Window& window);
    friend void ShowWindowModal(Window& window, Gtk::Window* owner);
    friend void CloseWindow(Window& window);
    friend void SetWindowVisible(Window& window, bool visible);

    void Open();
    void Close();
    static Window* FindRegistered(std::type_index type);
    static void Register(std::type_index type, std::unique_ptr<Window> window);
    static void Unregister(Window& window);

    WindowSettings settings_;
    Gtk::Box frame_;
    AnchorLayout content_;
    ::MenuBar* menuBar_ = nullptr;
    std::vector<std::pair<std::string, Gtk::Widget*>> controls_;
    Glib::RefPtr<Glib::MainLoop> modalLoop_;
    bool opened_ = false;
    bool closed_ = false;
};

// Shows the window without waiting; opens it first when it has not been opened yet.
void ShowWindow(Window& window);
// Shows the window modally over owner (the window in front when null) and returns after it
// has closed or been hidden.
void ShowWindowModal(Window& window, Gtk::Window* owner = nullptr);
// Hides or shows the window; the instance stays.
void SetWindowVisible(Window& window, bool visible);
// Closes the window: its closing event runs, and a window reached through Instance is dropped,
// so the next Instance call makes a new one.
void CloseWindow(Window& window);

template <class T> T* Window::Find() {
    return dynamic_cast<T*>(FindRegistered(typeid(T)));
}

template <class T> T& Window::Instance() {
    if (T* existing = Find<T>())
        return *existing;
    auto made = std::make_unique<T>();
    T& window = *made;
    Register(typeid(T), std::move(made));
    try {
        window.Open();
    } catch (...) {
        Unregister(window);
        throw;
    }
    return window;
}

template <class C> C& Window::Control(const std::string& name) const {
    auto* control = dynamic_cast<C*>(FindControl(name));
    if (!control)
        throw std::logic_error("The window has no control named " + name + " of that kind");
    return *control;
}

template <class C, class... Args>
C& Window::AddControl(const std::string& name, DesignRect design, unsigned anchors,
                      Args&&... args) {
    C* control = Gtk::manage(new C(std::forward<Args>(args)...));
    AddControl(*control, name, design, anchors);
    return *control;
}
