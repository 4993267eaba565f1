/*
 * Keeps one GTK menu item per MenuEntry in step with the entry's name, caption, visibility and
 * shortcut. A chosen item's activation climbs the parent chain to the MenuBar at the root, which
 * dispatches the entry's name as a command. ReplaceWidget swaps the item when the entry turns into
 * or out of a separator, carrying over its submenu and position. Shortcuts go into the bar's
 * accelerator group only once the chain of parents reaches a bar.
 */
#include "platform/menus/MenuEntry.h"

#include "platform/menus/MenuBar.h"
#include "platform/menus/MenuShortcut.h"

#include <atkmm/object.h>
#include <gtkmm/separatormenuitem.h>

namespace {

// "&File" becomes GTK's "_File"; underscores of the caption itself must stay literal.
std::string GtkMnemonicLabel(const std::string& caption) {
    // Example: "&Save && Quit_Now" becomes "_Save & Quit__Now", and a lone "&" at the end becomes
    // a bare "_".
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        if (c == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

// The caption as read aloud: without its mnemonic marks.
std::string PlainCaption(const std::string& caption) {
    // The same example reads "Save & Quit_Now": a lone "&" is dropped and a doubled one is kept
    // once.
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

} // namespace

MenuEntry::MenuEntry() {
    // widget_ is still empty here, so ReplaceWidget only sets up the fresh item and moves nothing
    // in any shell.
    ReplaceWidget(new Gtk::MenuItem());
}

MenuEntry::~MenuEntry() {
    activateConnection_.disconnect();
    RemoveShortcut();
}

void MenuEntry::SetName(const std::string& name) {
    name_ = name;
    widget_->set_name(name);
    // The caption is reapplied because the spoken name falls back to the entry's name when the
    // caption reads empty.
    ApplyCaption();
}

void MenuEntry::SetCaption(const std::string& caption) {
    const bool wasSeparator = IsSeparator();
    caption_ = caption;
    if (IsSeparator() != wasSeparator) {
        if (IsSeparator())
            ReplaceWidget(new Gtk::SeparatorMenuItem());
        else
            ReplaceWidget(new Gtk::MenuItem());
    }
    ApplyCaption();
}

void MenuEntry::ApplyCaption() {
    // A separator has nothing to read aloud: screen readers announce it by its role. Its name is
    // the program's own key and is never read out.
    std::string spoken;
    if (!IsSeparator()) {
        widget_->set_label(GtkMnemonicLabel(caption_));
        widget_->set_use_underline(true);
        spoken = PlainCaption(caption_);
        if (spoken.empty())
            spoken = name_;
    }
    if (auto accessible = widget_->get_accessible())
        accessible->set_name(spoken);
}

void MenuEntry::SetShortcut(const std::string& shortcut) {
    // A text that names no key throws here, before anything has changed.
    [[maybe_unused]] const MenuShortcut parsed = MenuShortcut::Parse(shortcut);
    shortcut_ = shortcut;
    // shortcut_ already holds the new text at this point, so RemoveShortcut works from the
    // recorded key and modifiers rather than from the text.
    RemoveShortcut();
    ApplyShortcutTree();
}

void MenuEntry::SetVisible(bool visible) {
    visible_ = visible;
    widget_->set_visible(visible);
}

MenuEntry& MenuEntry::Append(std::unique_ptr<MenuEntry> child) {
    MenuEntry& added = *child;
    // parent_ is set first so that ApplyShortcutTree can reach the bar's group through
    // Accelerators. A subtree appended while detached gets its shortcuts when its root joins an
    // attached tree.
    added.parent_ = this;
    ChildShell().append(*added.widget_);
    children_.push_back(std::move(child));
    added.ApplyShortcutTree();
    return added;
}

MenuEntry* MenuEntry::Child(const std::string& name) const {
    for (const auto& child : children_)
        if (child->name_ == name)
            return child.get();
    return nullptr;
}

void MenuEntry::Activated() {
    if (MenuBar* bar = Bar())
        bar->DispatchCommand(name_);
}

Gtk::MenuShell& MenuEntry::ChildShell() {
    if (!submenu_) {
        submenu_ = std::make_unique<Gtk::Menu>();
        if (auto group = Accelerators())
            submenu_->set_accel_group(group);
        widget_->set_submenu(*submenu_);
    }
    return *submenu_;
}

Glib::RefPtr<Gtk::AccelGroup> MenuEntry::Accelerators() {
    return parent_ ? parent_->Accelerators() : Glib::RefPtr<Gtk::AccelGroup>();
}

MenuBar* MenuEntry::Bar() {
    return parent_ ? parent_->Bar() : nullptr;
}

void MenuEntry::ReplaceWidget(Gtk::MenuItem* freshRaw) {
    std::unique_ptr<Gtk::MenuItem> fresh(freshRaw);
    // The accelerator sits on the old widget. It is removed before that widget goes, and
    // ApplyShortcutTree reinstalls it on the fresh one.
    RemoveShortcut();
    activateConnection_.disconnect();
    if (widget_) {
        if (submenu_) {
            widget_->unset_submenu();
            fresh->set_submenu(*submenu_);
        }
        if (parent_) {
            Gtk::MenuShell& shell = parent_->ChildShell();
            const auto siblings = shell.get_children();
            // Finds the old widget's position among its siblings, so the fresh one takes the same
            // place in the parent's shell.
            int position = 0;
            for (Gtk::Widget* w : siblings) {
                if (w == widget_.get())
                    break;
                ++position;
            }
            shell.remove(*widget_);
            shell.insert(*fresh, position);
        }
    }
    widget_ = std::move(fresh);
    // Hidden entries stay hidden when a window shows all its children.
    widget_->set_no_show_all(true);
    widget_->set_visible(visible_);
    widget_->set_name(name_);
    activateConnection_ = widget_->signal_activate().connect([this] { OnActivate(); });
    ApplyShortcutTree();
}

void MenuEntry::OnActivate() {
    // An entry with children only opens its submenu.
    if (children_.empty() && !IsSeparator())
        Activated();
}

void MenuEntry::ApplyShortcutTree() {
    auto group = Accelerators();
    // installedGroup_ stops the same accelerator from being installed twice when Append or
    // ReplaceWidget walks the tree again.
    if (group && !shortcut_.empty() && !installedGroup_) {
        const MenuShortcut parsed = MenuShortcut::Parse(shortcut_);
        widget_->add_accelerator("activate", group, parsed.key, parsed.modifiers,
                                 Gtk::ACCEL_VISIBLE);
        installedGroup_ = group;
        installedKey_ = parsed.key;
        installedMods_ = parsed.modifiers;
    }
    // A submenu made while the entry was detached gets the group here, once the tree reaches a
    // bar.
    if (group && submenu_)
        submenu_->set_accel_group(group);
    for (auto& child : children_)
        child->ApplyShortcutTree();
}

void MenuEntry::RemoveShortcut() {
    // The record is cleared even when there is no widget, so the next ApplyShortcutTree installs
    // afresh.
    if (installedGroup_ && widget_)
        widget_->remove_accelerator(installedGroup_, installedKey_, installedMods_);
    installedGroup_.reset();
}
