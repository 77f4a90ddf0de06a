#pragma once
#include <type_traits>

// A shared library opened by name when first needed and kept open for the run (its
// threads and devices may live until exit), with its functions looked up by name.
class RuntimeLibrary {
public:
    explicit RuntimeLibrary(const char* soname);
    bool opened() const { return m_handle != nullptr; }
    // Sets `fn` to the library's function `name`; false when it is missing.
    template <class Fn> bool resolve(Fn& fn, const char* name) const {
        fn = reinterpret_cast<std::remove_reference_t<Fn>>(symbol(name));
        return fn != nullptr;
    }

private:
    void* symbol(const char* name) const;
    void* m_handle = nullptr;
};
