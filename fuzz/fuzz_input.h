#pragma once
// What the fuzz targets share: reading their input as a few plain fields, so that seed files
// stay readable (texts end at a NUL), and a check that stops the run with a message.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace fuzz {

struct FuzzInput {
    std::string_view rest;

    FuzzInput(const uint8_t* data, std::size_t size) : rest(reinterpret_cast<const char*>(data), size) {}

    // 0 once the input is used up.
    uint8_t byte() {
        if (rest.empty()) return 0;
        const auto b = static_cast<uint8_t>(rest.front());
        rest.remove_prefix(1);
        return b;
    }
    // Up to the next NUL, which is passed over.
    std::string text() {
        const std::size_t end = rest.find('\0');
        std::string out(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        return out;
    }
    std::string_view take_rest() {
        const std::string_view out = rest;
        rest = {};
        return out;
    }
};

// A C string in a heap block of exactly its size, so that reading past its NUL is caught. It
// ends at the first NUL of `text`, as the C string would.
inline std::unique_ptr<char[]> exact_c_string(std::string_view text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

[[noreturn]] inline void fail(const char* file, int line, const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s:%d: check failed: %s %s\n", file, line, what, detail.c_str());
    std::abort();
}

}  // namespace fuzz

// Stops the run (libFuzzer keeps the input) when `cond` does not hold.
#define FUZZ_CHECK(cond, detail)                                      \
    do {                                                              \
        if (!(cond)) ::fuzz::fail(__FILE__, __LINE__, #cond, detail); \
    } while (0)
