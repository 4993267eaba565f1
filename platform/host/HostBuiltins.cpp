/*
 * Defines the host's built-in plug-in classes and the program-side helpers that make instances of
 * them. RegisterHostBuiltins builds static method, property and class tables on its first run. It
 * registers the five classes with the host, keeps each class record it gets back in a file-level
 * slot, and adds the global ByteLength. Each object's data holds plain values or a pointer to a
 * heap object (a FileLocation or a set of callbacks), and the class's destructor deletes that
 * object. Every member function first looks up that data through the host for its own class; when
 * there is none, it does nothing or answers an empty value. The New helpers read the slots through
 * Builtin, so the host exists before any instance is made.
 */
#include "platform/host/HostBuiltins.h"

#include "platform/host/PluginHost.h"
#include "platform/system/FileLocation.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

namespace {

// Gives every built-in class the same revision and the console-safe flag. Interfaces is a
// comma-separated list of names, or null for none.
PluginClassDescription Describe(const char* name, uint64_t dataSize, PluginDestructorFn destructor,
                                const PluginMethodEntry* methods, uint64_t methodCount,
                                const PluginPropertyEntry* properties, uint64_t propertyCount,
                                const char* interfaces) {
    PluginClassDescription description;
    // Zeroing first leaves every description field this function does not set as zero or null
    // rather than indeterminate.
    std::memset(&description, 0, sizeof description);
    description.revision = PLUGIN_CLASS_DESCRIPTION_REVISION;
    description.name = name;
    description.dataSize = dataSize;
    description.destructor = destructor;
    description.methods = methods;
    description.methodCount = methodCount;
    description.properties = properties;
    description.propertyCount = propertyCount;
    description.interfaces = interfaces;
    description.flags = PLUGIN_CLASS_FLAG_CONSOLE_SAFE;
    return description;
}

PluginHost& Host() {
    return PluginHost::Instance();
}

// Class records answered by RegisterClass: null until RegisterHostBuiltins has run, and
// overwritten if it runs again.
HostClassRecord* memoryBlockClass = nullptr;
HostClassRecord* fileLocationClass = nullptr;
HostClassRecord* writerClass = nullptr;
HostClassRecord* readerClass = nullptr;
HostClassRecord* blockWriterClass = nullptr;

// The class slots are filled when the host is made; program-side makers reach them through here
// so that the first of them to run makes the host before reading its slot.
HostClassRecord* Builtin(HostClassRecord* const& slot) {
    // The slot is taken by reference, so its value is read after this call has made the host.
    // Passed by value, it would be read before and could still be null.
    Host();
    return slot;
}

// The per-object data of self seen as class cls. Each caller here checks for a null answer before
// touching it.
template <typename T> T* DataOf(HostObject self, HostClassRecord* cls) {
    return static_cast<T*>(Host().PluginData(self, cls));
}

// ----- MemoryBlock: zero-filled bytes of a fixed size.

struct MemoryBlockData {
    uint8_t* bytes;
    int64_t size;
};

// Serves both the plug-in-visible Constructor and NewHostMemoryBlock. A size below one still takes
// a one-byte zeroed allocation while reporting size 0. For example, -5 gives size 0 and one byte,
// and 16 gives 16 zeroed bytes.
void MemoryBlockConstructor(HostObject self, int64_t size) {
    auto* data = DataOf<MemoryBlockData>(self, memoryBlockClass);
    if (!data)
        return;
    // Releases bytes from any earlier construction of the same object before taking new ones.
    std::free(data->bytes);
    data->size = size > 0 ? size : 0;
    data->bytes = static_cast<uint8_t*>(std::calloc(size_t(data->size > 0 ? data->size : 1), 1));
    // A failed allocation leaves a null pointer with size 0, so the size never claims bytes that
    // are not there.
    if (!data->bytes)
        data->size = 0;
}

void MemoryBlockDestructor(HostObject self) {
    if (auto* data = DataOf<MemoryBlockData>(self, memoryBlockClass))
        std::free(data->bytes);
}

void* MemoryBlockData_(HostObject self) {
    auto* data = DataOf<MemoryBlockData>(self, memoryBlockClass);
    return data ? data->bytes : nullptr;
}

int64_t MemoryBlockSize(HostObject self) {
    auto* data = DataOf<MemoryBlockData>(self, memoryBlockClass);
    return data ? data->size : 0;
}

// ----- FileLocation: the platform's file location, seen by plug-ins.

struct FileLocationData {
    // Owned by the object: set by SetLocation, and deleted when replaced or by
    // FileLocationDestructor.
    FileLocation* location;
};

const FileLocation* LocationOf(HostObject self) {
    auto* data = DataOf<FileLocationData>(self, fileLocationClass);
    return data ? data->location : nullptr;
}

// The location is a by-value parameter, so the object owns a copy of its own. Any previous
// location is deleted before the new one is stored.
void SetLocation(HostObject self, FileLocation location) {
    if (auto* data = DataOf<FileLocationData>(self, fileLocationClass)) {
        delete data->location;
        data->location = new FileLocation(std::move(location));
    }
}

void FileLocationConstructor(HostObject self, HostString path) {
    SetLocation(self, FileLocation(std::string(Host().StringView(path))));
}

void FileLocationDestructor(HostObject self) {
    if (auto* data = DataOf<FileLocationData>(self, fileLocationClass))
        delete data->location;
}

// An object without a location answers empty text rather than failing.
HostString FileLocationPath(HostObject self) {
    const FileLocation* location = LocationOf(self);
    const std::string path = location ? location->NativePath() : std::string();
    return Host().BuildString(path.data(), int64_t(path.size()));
}

bool FileLocationExists(HostObject self) {
    // Also false when the object has no location.
    const FileLocation* location = LocationOf(self);
    return location && location->Exists();
}

// Plug-ins cannot take exceptions: a file that will not go stays, and the plug-in's following
// open reports the failure in its own way.
void FileLocationRemove(HostObject self) {
    const FileLocation* location = LocationOf(self);
    if (!location)
        return;
    try {
        location->Remove();
    } catch (const std::exception&) {
    }
}

// ----- Program-side stream objects: each keeps its callbacks on the heap.

template <typename T> struct CallbackData { T* callbacks; };

// Null when the object is not of class cls or when no callbacks were stored. The destructors pass
// that null to delete, which does nothing.
template <typename T> T* CallbacksOf(HostObject self, HostClassRecord* cls) {
    auto* data = DataOf<CallbackData<T>>(self, cls);
    return data ? data->callbacks : nullptr;
}

using WriteCallback = std::function<void(std::string_view)>;
using BlockCallback = std::function<void(int64_t)>;
// A reader's two callbacks travel together in one heap object; lastError may be empty.
struct ReaderCallbacks {
    HostReadFunction read;
    HostLastErrorFunction lastError;
};

void WriterWrite(HostObject self, HostString data) {
    // Checks both that callbacks were stored and that the function is not empty, so a writer made
    // from an empty function ignores writes.
    if (auto* write = CallbacksOf<WriteCallback>(self, writerClass); write && *write)
        (*write)(Host().StringView(data));
}

void WriterDestructor(HostObject self) {
    delete CallbacksOf<WriteCallback>(self, writerClass);
}

// Answers null text when there is no read callback or it answers nullopt. Otherwise it builds a
// host text of all the bytes answered, even more than count.
HostString ReaderRead(HostObject self, int64_t count) {
    auto* reader = CallbacksOf<ReaderCallbacks>(self, readerClass);
    if (!reader || !reader->read)
        return nullptr;
    std::optional<std::string> bytes = reader->read(count);
    return bytes ? Host().BuildString(bytes->data(), int64_t(bytes->size())) : nullptr;
}

// Answers 0 when no lastError callback was given, which NewHostReader's null default allows.
int64_t ReaderLastError(HostObject self) {
    auto* reader = CallbacksOf<ReaderCallbacks>(self, readerClass);
    return reader && reader->lastError ? reader->lastError() : 0;
}

void ReaderDestructor(HostObject self) {
    delete CallbacksOf<ReaderCallbacks>(self, readerClass);
}

void BlockWriterWriteBlock(HostObject self, int64_t count) {
    if (auto* write = CallbacksOf<BlockCallback>(self, blockWriterClass); write && *write)
        (*write)(count);
}

void BlockWriterDestructor(HostObject self) {
    delete CallbacksOf<BlockCallback>(self, blockWriterClass);
}

// Adopts the new instance into a HeldObject, then moves the callbacks to the heap only if the
// instance's data is found. The class's destructor deletes them.
template <typename T> HeldObject NewWithCallbacks(HostClassRecord* cls, T callbacks) {
    HeldObject object = HeldObject::Adopt(Host().NewInstance(cls));
    if (auto* data = DataOf<CallbackData<T>>(object.Get(), cls))
        data->callbacks = new T(std::move(callbacks));
    return object;
}

// The byte size of the host's view of the text.
int64_t ByteLength(HostString value) {
    return int64_t(Host().StringView(value).size());
}

// Element counts taken from the static tables themselves, so an entry added to a table also
// changes the count passed to Describe.
template <size_t N> constexpr uint64_t Count(const PluginMethodEntry (&)[N]) {
    return N;
}
template <size_t N> constexpr uint64_t Count(const PluginPropertyEntry (&)[N]) {
    return N;
}

} // namespace

// Function-local statics are initialised once, on the first call. The descriptions point into the
// method and property tables, and static storage keeps both valid after this call returns; later
// calls reuse the same tables.
void RegisterHostBuiltins(PluginHost& host) {
    // Built when the host is made, so no static initialisation order can leave them empty.
    static const PluginMethodEntry memoryBlockMethods[] = {
        PluginMethod(PluginFunction(&MemoryBlockConstructor), PLUGIN_DECL_MEMORY_BLOCK_CONSTRUCTOR),
        PluginMethod(PluginFunction(&MemoryBlockData_), PLUGIN_DECL_MEMORY_BLOCK_DATA),
    };
    static const PluginPropertyEntry memoryBlockProperties[] = {
        PluginProperty(PLUGIN_PROP_MEMORY_BLOCK_SIZE, PLUGIN_TYPE_INTEGER,
                       PluginFunction(&MemoryBlockSize)),
    };

    static const PluginMethodEntry fileLocationMethods[] = {
        PluginMethod(PluginFunction(&FileLocationConstructor), "Constructor(path: Text)"),
        PluginMethod(PluginFunction(&FileLocationRemove), PLUGIN_DECL_FILE_REMOVE),
    };
    static const PluginPropertyEntry fileLocationProperties[] = {
        PluginProperty(PLUGIN_PROP_FILE_PATH, PLUGIN_TYPE_TEXT, PluginFunction(&FileLocationPath)),
        PluginProperty(PLUGIN_PROP_FILE_EXISTS, PLUGIN_TYPE_BOOLEAN,
                       PluginFunction(&FileLocationExists)),
    };

    static const PluginMethodEntry writerMethods[] = {
        PluginMethod(PluginFunction(&WriterWrite), PLUGIN_DECL_WRITE),
    };
    static const PluginMethodEntry readerMethods[] = {
        PluginMethod(PluginFunction(&ReaderRead), PLUGIN_DECL_READ),
        PluginMethod(PluginFunction(&ReaderLastError), PLUGIN_DECL_LAST_ERROR),
    };
    static const PluginMethodEntry blockWriterMethods[] = {
        PluginMethod(PluginFunction(&BlockWriterWriteBlock), PLUGIN_DECL_WRITE_BLOCK),
    };

    // Memory blocks and file locations declare no interfaces; the three program-side classes each
    // name theirs in one comma-separated string.
    static PluginClassDescription memoryBlockDescription =
        Describe(PLUGIN_CLASS_MEMORY_BLOCK, sizeof(MemoryBlockData), &MemoryBlockDestructor,
                 memoryBlockMethods, Count(memoryBlockMethods), memoryBlockProperties,
                 Count(memoryBlockProperties), nullptr);
    static PluginClassDescription fileLocationDescription =
        Describe(PLUGIN_CLASS_FILE_LOCATION, sizeof(FileLocationData), &FileLocationDestructor,
                 fileLocationMethods, Count(fileLocationMethods), fileLocationProperties,
                 Count(fileLocationProperties), nullptr);
    static PluginClassDescription writerDescription = Describe(
        "ProgramWriter", sizeof(CallbackData<WriteCallback>), &WriterDestructor, writerMethods,
        Count(writerMethods), nullptr, 0, "IStreamWriter,IBinaryStreamWriter,ByteStream");
    static PluginClassDescription readerDescription = Describe(
        "ProgramReader", sizeof(CallbackData<ReaderCallbacks>), &ReaderDestructor, readerMethods,
        Count(readerMethods), nullptr, 0, "IStreamReader,IBinaryStreamReader");
    static PluginClassDescription blockWriterDescription =
        Describe("ProgramBlockWriter", sizeof(CallbackData<BlockCallback>), &BlockWriterDestructor,
                 blockWriterMethods, Count(blockWriterMethods), nullptr, 0, "IBlockWriter");

    // Each slot takes the record the host answers; the member functions pass it to DataOf to find
    // their own data, and Builtin waits for it.
    memoryBlockClass = host.RegisterClass(&memoryBlockDescription);
    fileLocationClass = host.RegisterClass(&fileLocationDescription);
    writerClass = host.RegisterClass(&writerDescription);
    readerClass = host.RegisterClass(&readerDescription);
    blockWriterClass = host.RegisterClass(&blockWriterDescription);
    // Registered globally, as a member of no class.
    host.RegisterGlobalMethod(PLUGIN_DECL_BYTE_LENGTH, PluginFunction(&ByteLength));
}

// Calls the constructor itself after NewInstance, giving the block its bytes as a plug-in's
// Constructor call would.
HeldObject NewHostMemoryBlock(int64_t size) {
    HeldObject block = HeldObject::Adopt(Host().NewInstance(Builtin(memoryBlockClass)));
    MemoryBlockConstructor(block.Get(), size);
    return block;
}

// Uses the same lookup as the plug-in-visible Data method.
uint8_t* HostMemoryBlockBytes(HostObject block) {
    return static_cast<uint8_t*>(MemoryBlockData_(block));
}

int64_t HostMemoryBlockSize(HostObject block) {
    return MemoryBlockSize(block);
}

// SetLocation copies location, so the caller's value may change or go away afterwards.
HeldObject NewHostFileLocation(const FileLocation& location) {
    HeldObject object = HeldObject::Adopt(Host().NewInstance(Builtin(fileLocationClass)));
    SetLocation(object.Get(), location);
    return object;
}

HeldObject NewHostFileLocation(const std::string& path) {
    return NewHostFileLocation(FileLocation(path));
}

// Both callbacks are moved into one ReaderCallbacks, which NewWithCallbacks keeps on the heap for
// the object's lifetime.
HeldObject NewHostReader(HostReadFunction read, HostLastErrorFunction lastError) {
    return NewWithCallbacks(Builtin(readerClass),
                            ReaderCallbacks{std::move(read), std::move(lastError)});
}

// The bytes and position sit behind a shared pointer because std::function copies its callable,
// and every copy must advance one position. For example, over "abcde", Read(3) gives "abc",
// Read(10) gives "de", and later reads give empty text, never nullopt.
HeldObject NewHostReaderOver(std::string bytes) {
    auto source = std::make_shared<std::pair<std::string, size_t>>(std::move(bytes), 0);
    // No lastError callback is passed, so LastError answers 0 for this reader.
    return NewHostReader([source](int64_t count) -> std::optional<std::string> {
        auto& [data, position] = *source;
        // Clamped to what remains, so position never passes the end and substr never throws. A
        // count of zero or less takes nothing and leaves position where it was.
        const size_t take = count > 0 ? std::min(size_t(count), data.size() - position) : 0;
        std::string piece = data.substr(position, take);
        position += take;
        return piece;
    });
}

HeldObject NewHostWriter(std::function<void(std::string_view data)> write) {
    return NewWithCallbacks(Builtin(writerClass), WriteCallback(std::move(write)));
}

// Each Write appends to sink in call order, with nothing between the pieces.
HeldObject NewHostWriterInto(std::string& sink) {
    return NewHostWriter([&sink](std::string_view data) { sink.append(data); });
}

// Counts from a plug-in's WriteBlock reach writeBlock unchecked, zero or negative included.
HeldObject NewHostBlockWriter(std::function<void(int64_t count)> writeBlock) {
    return NewWithCallbacks(Builtin(blockWriterClass), BlockCallback(std::move(writeBlock)));
}
