#pragma once

#include <mutex>
#include <string>

namespace engine {

// A system library opened at run time, for calls that most runs never make (HTTP) or make
// only once the first frame is on screen (sound): the program then starts without linking
// it and the libraries it brings. It stays open for the life of the process.
class SharedLibrary {
  public:
    // False (with `error` set) when there is no such library.
    bool open(const char* soname, std::string& error);

    // Binds `function` to the library's symbol; a missing one leaves it null and is
    // remembered (the first) for the error message.
    template <typename Function>
    void bind(const char* name, Function& function) {
        function = reinterpret_cast<Function>(symbol(name));
        if (!function && missing_.empty()) missing_ = name;
    }
    // True when bind() found every symbol; else false with `error` naming the first missing.
    bool allBound(std::string& error) const;

    // The calls of a library (a struct of function pointers), filled by `open` the first
    // time anyone asks, from any thread; null (with `error` set) when it could not be.
    template <typename Calls>
    static const Calls* openOnce(bool (*open)(Calls&, std::string&), std::string& error) {
        static Calls calls;
        static std::string failure;
        static bool ok = false;
        static std::once_flag once;
        std::call_once(once, [open] { ok = open(calls, failure); });
        if (!ok) error = failure;
        return ok ? &calls : nullptr;
    }

  private:
    void* symbol(const char* name) const;

    std::string soname_;
    void* handle_ = nullptr;
    std::string missing_;
};

}  // namespace engine
