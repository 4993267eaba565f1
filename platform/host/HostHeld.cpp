/*
 * Keeps host reference counts for the two owner types: Adopt takes no new hold, Retain and copying
 * add one, moving steals it and destruction drops it through PluginHost.
 */
#include "platform/host/HostHeld.h"

#include "platform/host/PluginHost.h"

#include <utility>

HeldText HeldText::Adopt(HostString text) {
    return HeldText(text);
}

HeldText HeldText::Retain(HostString text) {
    PluginHost::Instance().RetainString(text);
    return HeldText(text);
}

HeldText HeldText::Make(std::string_view bytes) {
    return HeldText(PluginHost::Instance().BuildString(bytes.data(), int64_t(bytes.size())));
}

HeldText::HeldText(const HeldText& other) : text_(other.text_) {
    PluginHost::Instance().RetainString(text_);
}

HeldText::HeldText(HeldText&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}

// Copy-and-swap: other arrives copied or moved, takes the old handle and releases it when it goes
// out of scope.
HeldText& HeldText::operator=(HeldText other) noexcept {
    std::swap(text_, other.text_);
    return *this;
}

HeldText::~HeldText() {
    if (text_)
        PluginHost::Instance().ReleaseString(text_);
}

// Afterwards the destructor finds null and releases nothing; the caller owns the hold.
HostString HeldText::Release() {
    return std::exchange(text_, nullptr);
}

std::string HeldText::Str() const {
    return std::string(View());
}

// PluginHost gives an empty view for null or an unknown text; the view is usable only while a hold
// remains.
std::string_view HeldText::View() const {
    return PluginHost::Instance().StringView(text_);
}

HeldObject HeldObject::Adopt(HostObject object) {
    return HeldObject(object);
}

HeldObject HeldObject::Retain(HostObject object) {
    PluginHost::Instance().RetainObject(object);
    return HeldObject(object);
}

HeldObject::HeldObject(const HeldObject& other) : object_(other.object_) {
    PluginHost::Instance().RetainObject(object_);
}

HeldObject::HeldObject(HeldObject&& other) noexcept
    : object_(std::exchange(other.object_, nullptr)) {}

HeldObject& HeldObject::operator=(HeldObject other) noexcept {
    std::swap(object_, other.object_);
    return *this;
}

HeldObject::~HeldObject() {
    if (object_)
        PluginHost::Instance().ReleaseObject(object_);
}

HostObject HeldObject::Release() {
    return std::exchange(object_, nullptr);
}
