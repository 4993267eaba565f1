#pragma once

#include "platform/host/PluginSdk.h"

#include <string>
#include <string_view>

// Owners of one hold on a host text or a host object: the hold is dropped when the owner goes.
// Copies take a hold of their own.

class HeldText {
public:
    HeldText() = default;
    // Takes over the hold the text came with (a result handed out by the host or a plug-in).
    static HeldText Adopt(HostString text);
    // Takes a new hold on a text that is only lent.
    static HeldText Retain(HostString text);
    // A new host text holding these bytes.
    static HeldText Make(std::string_view bytes);

    HeldText(const HeldText& other);
    HeldText(HeldText&& other) noexcept;
    HeldText& operator=(HeldText other) noexcept;
    ~HeldText();

    HostString Get() const { return text_; }
    // Gives the hold away to the caller.
    HostString Release();
    // The bytes; empty for none.
    std::string Str() const;
    std::string_view View() const;
    explicit operator bool() const { return text_ != nullptr; }

private:
    explicit HeldText(HostString text) : text_(text) {}
    HostString text_ = nullptr;
};

class HeldObject {
public:
    HeldObject() = default;
    static HeldObject Adopt(HostObject object);
    static HeldObject Retain(HostObject object);

    HeldObject(const HeldObject& other);
    HeldObject(HeldObject&& other) noexcept;
    HeldObject& operator=(HeldObject other) noexcept;
    ~HeldObject();

    HostObject Get() const { return object_; }
    HostObject Release();
    explicit operator bool() const { return object_ != nullptr; }

private:
    explicit HeldObject(HostObject object) : object_(object) {}
    HostObject object_ = nullptr;
};
