/*
 * Lets program code call registered members with ordinary C++ values. Each call looks the member
 * up through RequireMethod, RequireClass or RequireProperty. Keep and Pass then turn every
 * argument into a host C value, and Fits checks those C types and the result type against the
 * member's parsed declaration. Only after that is the stored function address cast to the matching
 * pointer type and called. Texts made for the call stay held until it returns, text and object
 * results come back as HeldText or HeldObject that adopt the hold the callee handed out, and any
 * mismatch or missing member throws instead of calling.
 */
#pragma once

// Calling registered members from program code: instances by class name and constructor
// declaration, methods and shared methods by declaration, properties by name. The C types
// handed over are checked against the declaration before the call (see PluginHost.h).

#include "platform/host/PluginHost.h"

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace hostcall {

// ----- Arguments: what the caller gives -> what the registered function receives

template <typename T> decltype(auto) Keep(T&& value) {
    using V = std::decay_t<T>;
    // Each branch picks the C value for one argument. Held owners give their raw handle without a
    // new hold, so the caller's owner must outlive the call, while std::string, literals and
    // string_view become a fresh HeldText. E.g. an int 5 falls to the integral branch and becomes
    // int64_t 5, matching the type word Integer, while a uint32_t stays unsigned. bool is tested
    // before the integral branch, so it is not widened.
    if constexpr (std::is_same_v<V, HeldText>) {
        return value.Get();
    } else if constexpr (std::is_same_v<V, HeldObject>) {
        return value.Get();
    } else if constexpr (std::is_same_v<V, HostString> || std::is_same_v<V, HostObject>) {
        return V(value);
    } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return static_cast<void*>(nullptr);
    } else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, float> ||
                         std::is_same_v<V, double> || std::is_same_v<V, uint32_t>) {
        return V(value);
    } else if constexpr (std::is_integral_v<V>) {
        return int64_t(value);
    } else if constexpr (std::is_convertible_v<const V&, std::string_view>) {
        return HeldText::Make(std::string_view(value));
    } else {
        // The assertion depends on V, so it only fires for an argument type no branch above
        // accepts, turning it into a compile error.
        static_assert(std::is_void_v<V>, "this argument type has no host type word");
    }
}

// Only a HeldText made by Keep is unwrapped here, into the HostString the call receives; the owner
// itself stays in the tuple.
template <typename T> auto Pass(T& kept) {
    if constexpr (std::is_same_v<T, HeldText>)
        return kept.Get();
    else
        return kept;
}

// ----- Type words

bool IsScalarWord(const std::string& foldedWord);

// Matches a C type to a declared type word after case folding. HostObject takes any non-empty word
// IsScalarWord rejects, void* also takes pointer and text, and void takes only an empty word, so a
// void result fits only a declaration without -> Type.
template <typename C> bool Fits(const std::string& word) {
    const std::string folded = HostFoldCase(word);
    if constexpr (std::is_same_v<C, void>)
        return folded.empty();
    else if constexpr (std::is_same_v<C, int64_t>)
        return folded == "integer";
    else if constexpr (std::is_same_v<C, uint32_t>)
        return folded == "uint32";
    else if constexpr (std::is_same_v<C, bool>)
        return folded == "boolean";
    else if constexpr (std::is_same_v<C, float>)
        return folded == "single";
    else if constexpr (std::is_same_v<C, double>)
        return folded == "double";
    else if constexpr (std::is_same_v<C, HostString>)
        return folded == "text";
    else if constexpr (std::is_same_v<C, HostObject>)
        return !folded.empty() && !IsScalarWord(folded);
    else if constexpr (std::is_same_v<C, void*>)
        return folded == "pointer" || folded == "text" ||
               (!folded.empty() && !IsScalarWord(folded));
    else
        return false;
}

// Result types: HeldText / HeldObject adopt the hold of a text / object result.
template <typename R> struct Raw { using type = R; };
// With R = HeldText the raw call returns HostString and Wrap adopts it; any other R is called and
// returned as it is.
template <> struct Raw<HeldText> { using type = HostString; };
template <> struct Raw<HeldObject> { using type = HostObject; };

template <typename R, typename RawR> R Wrap(RawR raw) {
    if constexpr (std::is_same_v<R, HeldText>)
        return HeldText::Adopt(raw);
    else if constexpr (std::is_same_v<R, HeldObject>)
        return HeldObject::Adopt(raw);
    else
        return raw;
}

// Never returns, so no call follows a failed check in CallRaw, HostGet or HostSet.
[[noreturn]] void Mismatch(const std::string& declaration);

template <typename R, typename... C>
R CallRaw(const HostMember& member, bool withSelf, HostObject self, C... raw) {
    using RawR = typename Raw<R>::type;
    const HostSignature& signature = member.signature;
    // Count and result are checked first. The && short-circuit then keeps index++ from being
    // evaluated once fits is false, so a count mismatch never reads past parameterTypes. The comma
    // fold runs left to right, so the n-th C type meets the n-th declared word.
    bool fits = signature.parameterTypes.size() == sizeof...(C) && Fits<RawR>(signature.resultType);
    size_t index = 0;
    ((fits = fits && Fits<C>(signature.parameterTypes[index++])), ...);
    (void)index;
    if (!fits)
        Mismatch(member.declaration);
    if (withSelf) {
        // Instance methods receive the object as a first parameter the declaration does not list,
        // so only C... was checked against it.
        auto function = reinterpret_cast<RawR (*)(HostObject, C...)>(member.function);
        if constexpr (std::is_void_v<RawR>)
            function(self, raw...);
        else
            return Wrap<R>(function(self, raw...));
    } else {
        auto function = reinterpret_cast<RawR (*)(C...)>(member.function);
        if constexpr (std::is_void_v<RawR>)
            function(raw...);
        else
            return Wrap<R>(function(raw...));
    }
}

template <typename R, typename... Args>
R Invoke(const HostMember& member, bool withSelf, HostObject self, Args&&... args) {
    // Keep runs once per argument into a tuple, so a HeldText made from a std::string argument
    // stays held until std::apply returns and is released when kept is destroyed.
    auto kept = std::make_tuple(Keep(std::forward<Args>(args))...);
    return std::apply(
        [&](auto&... k) -> R { return CallRaw<R>(member, withSelf, self, Pass(k)...); }, kept);
}

} // namespace hostcall

// Calls a method of an instance, the instance first.
template <typename R = void, typename... Args>
R HostCall(HostObject self, std::string_view declaration, Args&&... args) {
    // Throws PluginError when self is not a live object or no class on its parent chain has a
    // member with this key.
    const HostMember& member = PluginHost::Instance().RequireMethod(self, declaration);
    return hostcall::Invoke<R>(member, true, self, std::forward<Args>(args)...);
}

// Calls a shared method of a class.
template <typename R = void, typename... Args>
R HostCallShared(std::string_view className, std::string_view declaration, Args&&... args) {
    const HostClassRecord& cls = PluginHost::Instance().RequireClass(className);
    const HostMember* member = cls.FindSharedMethod(declaration);
    if (!member)
        throw PluginError(cls.name + " has no shared " + std::string(declaration));
    // Shared methods get no object parameter, so self is null and withSelf false.
    return hostcall::Invoke<R>(*member, false, nullptr, std::forward<Args>(args)...);
}

// A new instance of a class: the class constructor, then the constructor method of that
// declaration ("Constructor(f: FileLocation, write: Boolean)"); an empty declaration calls none.
template <typename... Args>
HeldObject HostNew(std::string_view className, std::string_view constructor, Args&&... args) {
    PluginHost& host = PluginHost::Instance();
    HostClassRecord& cls = host.RequireClass(className);
    // Adopting the hold NewInstance starts with means a throw from the checks or the constructor
    // call below releases the new instance again.
    HeldObject object = HeldObject::Adopt(host.NewInstance(&cls));
    if (!constructor.empty()) {
        // Looked up like any method, so a parent's Constructor of this declaration is found too;
        // the name check keeps an ordinary method with matching types from being used.
        const HostMember& member = host.RequireMethod(object.Get(), constructor);
        if (HostFoldCase(member.signature.name) != "constructor")
            throw PluginError(std::string(constructor) + " is no constructor");
        hostcall::Invoke<void>(member, true, object.Get(), std::forward<Args>(args)...);
    }
    return object;
}

// Reads a property through its getter.
template <typename R> R HostGet(HostObject self, std::string_view propertyName) {
    using RawR = typename hostcall::Raw<R>::type;
    // Getters take only the object; the property's type word must fit the requested raw type, e.g.
    // HostGet<int64_t> needs Integer and HostGet<HeldText> needs Text.
    const HostProperty& property = PluginHost::Instance().RequireProperty(self, propertyName);
    if (!hostcall::Fits<RawR>(property.type))
        hostcall::Mismatch(property.name + ": " + property.type);
    return hostcall::Wrap<R>(reinterpret_cast<RawR (*)(HostObject)>(property.getter)(self));
}

// Sets a property through its setter; a read-only property throws.
template <typename V> void HostSet(HostObject self, std::string_view propertyName, V&& value) {
    const HostProperty& property = PluginHost::Instance().RequireProperty(self, propertyName);
    if (!property.setter)
        throw PluginError(property.name + " is read-only");
    // The kept value outlives the setter call, so a text made from a std::string stays held until
    // this function returns.
    auto kept = hostcall::Keep(std::forward<V>(value));
    auto raw = hostcall::Pass(kept);
    // The check uses the raw C type after Keep, so an int value needs an Integer property and a
    // std::string a Text property.
    if (!hostcall::Fits<decltype(raw)>(property.type))
        hostcall::Mismatch(property.name + ": " + property.type);
    reinterpret_cast<void (*)(HostObject, decltype(raw))>(property.setter)(self, raw);
}
