#pragma once

#include <gtkmm/accelgroup.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/menushell.h>
#include <memory>
#include <string>
#include <vector>

class MenuBar;

// One entry of a menu tree: a menu, a submenu header, a command item or a separator (caption
// "-"). Entries are found and commands bound by their names, so the name is the entry's identity;
// the GTK widget that shows it is made and kept in step with the entry's settings.
class MenuEntry {
public:
    static constexpr int kNoIndex = -1;

    MenuEntry();
    virtual ~MenuEntry();
    MenuEntry(const MenuEntry&) = delete;
    MenuEntry& operator=(const MenuEntry&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);

    // "&" marks the mnemonic letter that follows it, "&&" is a literal "&".
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool IsSeparator() const { return caption_ == "-"; }

    // Texts such as "Ctrl+Q" or "Ctrl+Shift+S"; empty means none. Throws std::invalid_argument
    // for a text that names no key.
    const std::string& Shortcut() const { return shortcut_; }
    void SetShortcut(const std::string& shortcut);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // GTK items are always sensitive here; the flag is kept for callers that read it back.
    bool AutoEnable() const { return autoEnable_; }
    void SetAutoEnable(bool on) { autoEnable_ = on; }

    // The member number within a set of entries that share one name.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

    // Appends as the last child and answers the appended entry.
    MenuEntry& Append(std::unique_ptr<MenuEntry> child);
    // The direct child of this name, or nullptr.
    MenuEntry* Child(const std::string& name) const;
    std::size_t Count() const { return children_.size(); }
    MenuEntry& Item(std::size_t i) const { return *children_.at(i); }
    MenuEntry* Parent() const { return parent_; }

    Gtk::MenuItem& Widget() { return *widget_; }

protected:
    // Runs when the user chooses the entry; submenu headers and menus never get here.
    virtual void Activated();

    // Where children's widgets go: the bar itself for the bar, a submenu for any other entry.
    virtual Gtk::MenuShell& ChildShell();
    // The accelerator group of the bar this entry hangs in, or none while detached.
    virtual Glib::RefPtr<Gtk::AccelGroup> Accelerators();
    // The bar at the root of this entry's tree, or nullptr while detached.
    virtual MenuBar* Bar();

    // For a root whose own widgets must outlive the children's.
    void RemoveAllChildren() { children_.clear(); }

private:
    void ReplaceWidget(Gtk::MenuItem* fresh);
    void ApplyCaption();
    void ApplyShortcutTree();
    void RemoveShortcut();
    void OnActivate();

    std::string name_;
    std::string caption_;
    std::string shortcut_;
    bool visible_ = true;
    bool autoEnable_ = false;
    int index_ = kNoIndex;

    // The accelerator actually installed, to take it off again when the shortcut changes.
    Glib::RefPtr<Gtk::AccelGroup> installedGroup_;
    guint installedKey_ = 0;
    Gdk::ModifierType installedMods_ = Gdk::ModifierType(0);

    MenuEntry* parent_ = nullptr;
    std::unique_ptr<Gtk::MenuItem> widget_;
    std::unique_ptr<Gtk::Menu> submenu_;
    sigc::connection activateConnection_;
    // Declared last so children go first and take their widgets out of the submenu.
    std::vector<std::unique_ptr<MenuEntry>> children_;
};
