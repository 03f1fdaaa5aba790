// The far side of the stubs that cmake/FirstUseStubs.cmake writes for the libraries a program loads
// at their first call (cmake/FirstUse.cmake): the first call of each function comes here, from
// any thread, and gets the function's address, loading its library first when no function of it
// was called before.
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

#define TB_FIRST_USE_HIDDEN __attribute__((visibility("hidden")))

extern "C" {
// The tables of the generated stubs: each function's name and library, the libraries' names (as
// their sonames, looked for where the dynamic linker looks), and each function's slot.
TB_FIRST_USE_HIDDEN extern const unsigned int tb_first_use_symbol_count;
TB_FIRST_USE_HIDDEN extern const unsigned int tb_first_use_name_offsets[];
TB_FIRST_USE_HIDDEN extern const unsigned int tb_first_use_library_offsets[];
TB_FIRST_USE_HIDDEN extern const unsigned char tb_first_use_owners[];
TB_FIRST_USE_HIDDEN extern const char tb_first_use_names[];
TB_FIRST_USE_HIDDEN extern const char tb_first_use_library_names[];
TB_FIRST_USE_HIDDEN extern void* tb_first_use_slots[];
TB_FIRST_USE_HIDDEN void* tb_first_use_resolve(unsigned int symbol);
}

namespace {

// As the dynamic linker does when a library the program was linked with is missing at its start,
// the program stops, saying which; it cannot go on without the function.
[[noreturn]] void cannotLoad(const char* library, const char* why)
{
    std::fprintf(stderr, "The program cannot load %s, which it needs from here on: %s\n", library, why ? why : "");
    std::abort();
}

} // namespace

void* tb_first_use_resolve(unsigned int symbol)
{
    if (symbol >= tb_first_use_symbol_count)
        cannotLoad("a function", "its stub has no entry");
    // Recursive: a library's initialisers may call a function of another one loaded this way.
    static std::recursive_mutex mutex;
    static void* handles[256] = {};
    std::lock_guard<std::recursive_mutex> lock(mutex);
    if (void* known = __atomic_load_n(&tb_first_use_slots[symbol], __ATOMIC_ACQUIRE))
        return known;
    const unsigned int library = tb_first_use_owners[symbol];
    const char* libraryName = tb_first_use_library_names + tb_first_use_library_offsets[library];
    if (!handles[library]) {
        // Global, as a library the program was linked with: what is loaded later binds to it.
        handles[library] = dlopen(libraryName, RTLD_NOW | RTLD_GLOBAL);
        if (!handles[library])
            cannotLoad(libraryName, dlerror());
    }
    void* address = dlsym(handles[library], tb_first_use_names + tb_first_use_name_offsets[symbol]);
    if (!address)
        cannotLoad(libraryName, dlerror());
    // A stub that reads the slot filled jumps straight on: the library is loaded whole by now.
    __atomic_store_n(&tb_first_use_slots[symbol], address, __ATOMIC_RELEASE);
    return address;
}
