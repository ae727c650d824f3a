#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>

namespace testing_support {

// Sets (or, given nullptr, removes) an environment variable for one scope and puts the old
// value back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        remember();
        ::setenv(name, value.c_str(), 1);
    }
    // Removes the variable for the scope.
    ScopedEnv(const char* name, std::nullptr_t) : name_(name) {
        remember();
        ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void remember() {
        const char* old = std::getenv(name_);
        had_ = old != nullptr;
        if (had_) old_ = old;
    }

    const char* name_;
    bool had_ = false;
    std::string old_;
};

}  // namespace testing_support
