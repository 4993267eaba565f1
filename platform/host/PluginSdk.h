/*
 * PluginSdk.h: the contract between the plug-in host and every plug-in library.
 *
 * Plain C (C99/C11 and C++17 alike); nothing here needs linking. A plug-in includes this header,
 * exports one function under PLUGIN_ENTRY_NAME ("PluginMain") and receives the host's resolver.
 * The resolver answers every host service by its name (the HOST_SERVICE_* texts below) as a
 * generic function pointer, to be cast to the matching Host...Fn type; it answers NULL for a
 * service the host does not have.
 *
 * --- Reference counting -------------------------------------------------------------------------
 * Host texts (HostString) and host objects (HostObject) are counted. Whatever the host hands out as
 * a function result (a built text, a new instance, a text or object answered by a member) comes
 * with one hold that the receiver must drop with HostReleaseString / HostReleaseObject. Arguments
 * are lent for the duration of a call; a callee that keeps one beyond the call retains it. NULL is
 * a valid "none" for both and is accepted by every retain and release.
 *
 * --- Declaration syntax -------------------------------------------------------------------------
 * Every registered member (method, shared method) is declared by a text:
 *
 *     Name(param: Type, param: Type) -> Type
 *
 * The parameter list may be empty ("Close()"); "-> Type" is left out when there is no result.
 * Blanks are insignificant. The host matches a declaration by name, parameter types in order and
 * result type; parameter names are documentation only. Type words:
 *
 *     word            C type carried               notes
 *     Integer         int64_t
 *     UInt32          uint32_t
 *     Boolean         bool (C _Bool, one byte)
 *     Single          float
 *     Double          double
 *     Text            HostString                   result: one hold for the caller
 *     Pointer         void*                        raw address (a memory block's bytes)
 *     FileLocation    HostObject                   the host's file-location class
 *     MemoryBlock     HostObject                   the host's byte-buffer class
 *     ByteStream      HostObject                   a byte-stream file object with Write(data: Text)
 *     Object          HostObject                   any object
 *     <class name>    HostObject                   e.g. ZipEngineHandle
 *     <interface>     HostObject                   e.g. IStreamWriter: any object implementing it
 *
 * Property entries name their type with the same words (PLUGIN_TYPE_*).
 *
 * --- Calling convention -------------------------------------------------------------------------
 * All functions use the platform's C calling convention.
 *   class constructor / destructor   void f(HostObject instance)
 *   method (also "Constructor")      R f(HostObject instance, A1, A2, ...)   instance first
 *   shared method                    R f(A1, A2, ...)                        no instance
 *   property getter                  R f(HostObject instance)
 *   property setter                  void f(HostObject instance, V value)
 * The host creates an instance by allocating it, running the class constructor (which sets up the
 * instance data), then calling the "Constructor(...)" method chosen by its declaration, if any.
 * When the last hold goes, the class destructor runs and the instance is freed.
 *
 * --- Instance data -------------------------------------------------------------------------------
 * A class's instance data lives inside each instance at the offset the host writes into the class
 * description at registration: (char*)instance + description->dataOffset. Classes of the same
 * shape (same parent, here none) get the same offset.
 */
#ifndef BREVANT_PLATFORM_PLUGIN_SDK_H
#define BREVANT_PLATFORM_PLUGIN_SDK_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
#define PLUGIN_SDK_STATIC_ASSERT(condition, message) static_assert(condition, message)
extern "C" {
#else
#define PLUGIN_SDK_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

#define PLUGIN_SDK_EXPORT __attribute__((visibility("default")))

/* ----- Handles ---------------------------------------------------------------------------------
 */

typedef struct HostStringRecord* HostString;  /* counted host text (bytes, UTF-8) */
typedef struct HostObjectRecord* HostObject;  /* counted host object / class instance */
typedef struct HostClassRecord* HostClassRef; /* a class known to the host; not counted */
typedef void (*HostFunction)(void);           /* any function; cast to its real type */

/* ----- Entry -----------------------------------------------------------------------------------
 */

#define PLUGIN_ENTRY_NAME "PluginMain"
#define PLUGIN_INTERFACE_REVISION 13
#define PLUGIN_CLASS_DESCRIPTION_REVISION 13

/* Flag 4 on a class marks it console-safe: usable by programs without a graphical interface. The
 * same value is set on every member entry. */
#define PLUGIN_CLASS_FLAG_CONSOLE_SAFE 4u
#define PLUGIN_MEMBER_FLAG_CONSOLE_SAFE 4u

/* ----- Records the host reads by layout (little-endian, 8-byte pointers) ---------------------- */

typedef void (*PluginConstructorFn)(HostObject instance);
typedef void (*PluginDestructorFn)(HostObject instance);

typedef struct PluginMethodEntry {
    HostFunction function;   /* implementing function */
    HostFunction function2;  /* unused: NULL */
    const char* declaration; /* see "Declaration syntax" */
    uint32_t flags;          /* PLUGIN_MEMBER_FLAG_CONSOLE_SAFE */
    uint8_t reserved[20];
} PluginMethodEntry;

typedef struct PluginPropertyEntry {
    const char* group; /* unused: NULL */
    const char* name;
    const char* type; /* a type word */
    uint32_t flags;   /* PLUGIN_MEMBER_FLAG_CONSOLE_SAFE */
    uint32_t padding;
    HostFunction getter;
    HostFunction setter; /* NULL: read-only */
    uint8_t reserved[48];
} PluginPropertyEntry;

typedef struct PluginClassDescription {
    int32_t revision; /* PLUGIN_CLASS_DESCRIPTION_REVISION */
    uint32_t padding0;
    const char* name;
    const char* parentName; /* NULL: no parent */
    uint64_t dataSize;      /* bytes of instance data */
    uint64_t dataOffset;    /* written by the host at registration */
    PluginConstructorFn constructor;
    PluginDestructorFn destructor;
    const PluginPropertyEntry* properties;
    uint64_t propertyCount;
    const PluginMethodEntry* methods;
    uint64_t methodCount;
    uint8_t reserved1[32];
    const char* interfaces; /* comma-separated, no blanks; NULL: none */
    uint8_t reserved2[32];
    uint32_t flags; /* PLUGIN_CLASS_FLAG_* */
    uint32_t padding1;
    uint8_t reserved3[16];
    const PluginMethodEntry* sharedMethods;
    uint64_t sharedMethodCount;
    uint8_t reserved4[32];
} PluginClassDescription;

PLUGIN_SDK_STATIC_ASSERT(sizeof(void*) == 8, "64-bit pointers expected");
PLUGIN_SDK_STATIC_ASSERT(sizeof(PluginMethodEntry) == 48, "method entry size");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginMethodEntry, function) == 0, "method function");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginMethodEntry, function2) == 8, "method function2");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginMethodEntry, declaration) == 16, "method declaration");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginMethodEntry, flags) == 24, "method flags");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginMethodEntry, reserved) == 28, "method reserved");

PLUGIN_SDK_STATIC_ASSERT(sizeof(PluginPropertyEntry) == 96, "property entry size");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginPropertyEntry, group) == 0, "property group");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginPropertyEntry, name) == 8, "property name");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginPropertyEntry, type) == 16, "property type");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginPropertyEntry, flags) == 24, "property flags");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginPropertyEntry, getter) == 32, "property getter");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginPropertyEntry, setter) == 40, "property setter");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginPropertyEntry, reserved) == 48, "property reserved");

PLUGIN_SDK_STATIC_ASSERT(sizeof(PluginClassDescription) == 232, "class description size");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, revision) == 0, "revision");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, name) == 8, "name");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, parentName) == 16, "parentName");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, dataSize) == 24, "dataSize");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, dataOffset) == 32, "dataOffset");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, constructor) == 40, "constructor");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, destructor) == 48, "destructor");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, properties) == 56, "properties");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, propertyCount) == 64, "propertyCount");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, methods) == 72, "methods");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, methodCount) == 80, "methodCount");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, reserved1) == 88, "reserved1");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, interfaces) == 120, "interfaces");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, reserved2) == 128, "reserved2");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, flags) == 160, "flags");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, reserved3) == 168, "reserved3");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, sharedMethods) == 184, "sharedMethods");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, sharedMethodCount) == 192,
                         "sharedMethodCount");
PLUGIN_SDK_STATIC_ASSERT(offsetof(PluginClassDescription, reserved4) == 200, "reserved4");

/* ----- Host services: names and signatures ---------------------------------------------------- */

#define HOST_SERVICE_RESOLVE "HostResolve"
#define HOST_SERVICE_REGISTER_PLUGIN_VERSION "HostRegisterPluginVersion"
#define HOST_SERVICE_VERSION "HostVersion"
#define HOST_SERVICE_REGISTER_CLASS "HostRegisterClass"
#define HOST_SERVICE_CLASS_DATA "HostClassData"
#define HOST_SERVICE_BUILD_STRING "HostBuildString"
#define HOST_SERVICE_RELEASE_STRING "HostReleaseString"
#define HOST_SERVICE_STRING_BYTES "HostStringBytes"
#define HOST_SERVICE_RETAIN_OBJECT "HostRetainObject"
#define HOST_SERVICE_RELEASE_OBJECT "HostReleaseObject"
#define HOST_SERVICE_OBJECT_METHOD "HostObjectMethod"
#define HOST_SERVICE_GLOBAL_METHOD "HostGlobalMethod"
#define HOST_SERVICE_GET_STRING_PROPERTY "HostGetStringProperty"
#define HOST_SERVICE_GET_BOOLEAN_PROPERTY "HostGetBooleanProperty"
#define HOST_SERVICE_GET_INTEGER_PROPERTY "HostGetIntegerProperty"
#define HOST_SERVICE_CLASS_BY_NAME "HostClassByName"
#define HOST_SERVICE_NEW_INSTANCE "HostNewInstance"
#define HOST_SERVICE_GET_PLUGIN_DATA "HostGetPluginData"

/* The resolver; also answered under its own name. */
typedef HostFunction (*HostResolveFn)(const char* serviceName);
/* Called once, first, with PLUGIN_INTERFACE_REVISION. */
typedef void (*HostRegisterPluginVersionFn)(int32_t revision);
/* The host's version, e.g. 5.5. */
typedef double (*HostVersionFn)(void);
/* Records the class, keeps the description's address and writes its dataOffset. */
typedef void (*HostRegisterClassFn)(PluginClassDescription* description);
/* instance + description->dataOffset (HostClassDataOf below computes it without a call). */
typedef void* (*HostClassDataFn)(HostObject instance, const PluginClassDescription* description);
/* A new text holding byteCount bytes from bytes, with one hold for the caller. */
typedef HostString (*HostBuildStringFn)(const void* bytes, int64_t byteCount);
typedef void (*HostReleaseStringFn)(HostString text);
/* Address of the text's bytes (not zero-terminated; NULL for a NULL text). Its length comes from
 * the global method PLUGIN_DECL_BYTE_LENGTH, found once through HostGlobalMethod. */
typedef const void* (*HostStringBytesFn)(HostString text);
typedef void (*HostRetainObjectFn)(HostObject object);
typedef void (*HostReleaseObjectFn)(HostObject object);
/* The function implementing the declared method for the object's class, or NULL. */
typedef HostFunction (*HostObjectMethodFn)(HostObject object, const char* declaration);
/* A global host function by declaration, or NULL. */
typedef HostFunction (*HostGlobalMethodFn)(const char* declaration);
/* Property readers by name; the text comes with one hold (NULL when absent). */
typedef HostString (*HostGetStringPropertyFn)(HostObject object, const char* propertyName);
typedef bool (*HostGetBooleanPropertyFn)(HostObject object, const char* propertyName);
typedef int64_t (*HostGetIntegerPropertyFn)(HostObject object, const char* propertyName);
/* A class by name, NULL when unknown. Class references live as long as the host. */
typedef HostClassRef (*HostClassByNameFn)(const char* className);
/* A new instance (class constructor run, no "Constructor" method) with one hold; NULL for NULL. */
typedef HostObject (*HostNewInstanceFn)(HostClassRef cls);
/* The data record that the class keeps inside the instance, NULL when the instance is not of it. */
typedef void* (*HostGetPluginDataFn)(HostObject instance, HostClassRef cls);

/* The exported entry, PLUGIN_ENTRY_NAME. */
typedef void (*PluginMainFn)(HostResolveFn resolver);

static inline void* HostClassDataOf(HostObject instance,
                                    const PluginClassDescription* description) {
    return instance ? (void*)((char*)instance + description->dataOffset) : NULL;
}

/* ----- Type words ------------------------------------------------------------------------------
 */

#define PLUGIN_TYPE_INTEGER "Integer"
#define PLUGIN_TYPE_UINT32 "UInt32"
#define PLUGIN_TYPE_BOOLEAN "Boolean"
#define PLUGIN_TYPE_SINGLE "Single"
#define PLUGIN_TYPE_DOUBLE "Double"
#define PLUGIN_TYPE_TEXT "Text"
#define PLUGIN_TYPE_POINTER "Pointer"
#define PLUGIN_TYPE_FILE_LOCATION "FileLocation"
#define PLUGIN_TYPE_MEMORY_BLOCK "MemoryBlock"
#define PLUGIN_TYPE_BYTE_STREAM "ByteStream"
#define PLUGIN_TYPE_OBJECT "Object"

/* ----- What plug-ins may ask of host objects ---------------------------------------------------
 * Exact texts both sides use; the C signature each function has is given beside it. */

/* Writer objects (IStreamWriter, IBinaryStreamWriter, ByteStream):
 *   void Write(HostObject self, HostString data) */
#define PLUGIN_DECL_WRITE "Write(data: Text)"
/* Reader objects (IStreamReader, IBinaryStreamReader):
 *   HostString Read(HostObject self, int64_t count)   at most count bytes; NULL/empty at the end
 *   int64_t LastError(HostObject self)                0 for no error */
#define PLUGIN_DECL_READ "Read(count: Integer) -> Text"
#define PLUGIN_DECL_LAST_ERROR "LastError() -> Integer"
/* Block writers (IBlockWriter):
 *   void WriteBlock(HostObject self, int64_t count) */
#define PLUGIN_DECL_WRITE_BLOCK "WriteBlock(count: Integer)"

/* File locations (class PLUGIN_CLASS_FILE_LOCATION):
 *   property NativePath: Text, property Exists: Boolean
 *   void Remove(HostObject self) */
#define PLUGIN_CLASS_FILE_LOCATION "FileLocation"
#define PLUGIN_PROP_FILE_PATH "NativePath"
#define PLUGIN_PROP_FILE_EXISTS "Exists"
#define PLUGIN_DECL_FILE_REMOVE "Remove()"

/* Memory blocks (class PLUGIN_CLASS_MEMORY_BLOCK), made with HostClassByName + HostNewInstance,
 * then the constructor looked up on the new instance with HostObjectMethod:
 *   void Constructor(HostObject self, int64_t size)
 *   void* Data(HostObject self)                       address of the bytes
 *   property Size: Integer */
#define PLUGIN_CLASS_MEMORY_BLOCK "MemoryBlock"
#define PLUGIN_DECL_MEMORY_BLOCK_CONSTRUCTOR "Constructor(size: Integer)"
#define PLUGIN_DECL_MEMORY_BLOCK_DATA "Data() -> Pointer"
#define PLUGIN_PROP_MEMORY_BLOCK_SIZE "Size"

/* Global byte length of a host text, through HostGlobalMethod:
 *   int64_t ByteLength(HostString value)              0 for NULL */
#define PLUGIN_DECL_BYTE_LENGTH "ByteLength(value: Text) -> Integer"

/* The zip-engine handle class of the type-library component. */
#define PLUGIN_CLASS_ZIP_ENGINE_HANDLE "ZipEngineHandle"

/* The program's one call into the compression library: shared method of ZStream,
 *   HostObject GetZipEngineHandle(void)               one hold for the caller, or NULL */
#define PLUGIN_CLASS_ZSTREAM "ZStream"
#define PLUGIN_DECL_GET_ZIP_ENGINE_HANDLE "GetZipEngineHandle() -> ZipEngineHandle"
/*   float PluginVersion(void) */
#define PLUGIN_DECL_PLUGIN_VERSION "PluginVersion() -> Single"

#ifdef __cplusplus
}

/* Builders of registration entries for plug-ins written in C++: every member console-safe, every
 * unused field zero. */
template <typename F> inline HostFunction PluginFunction(F function) {
    return reinterpret_cast<HostFunction>(function);
}

inline PluginMethodEntry PluginMethod(HostFunction function, const char* declaration) {
    return PluginMethodEntry{function, nullptr, declaration, PLUGIN_MEMBER_FLAG_CONSOLE_SAFE, {}};
}

inline PluginPropertyEntry PluginProperty(const char* name, const char* type, HostFunction getter,
                                          HostFunction setter = nullptr) {
    return PluginPropertyEntry{nullptr, name,   type,   PLUGIN_MEMBER_FLAG_CONSOLE_SAFE,
                               0,       getter, setter, {}};
}
#endif

#endif /* BREVANT_PLATFORM_PLUGIN_SDK_H */
