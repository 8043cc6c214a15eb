#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kxr {

// Outcome of a fallible call: empty error text means success. Mirrors the system's own
// convention where every transfer returns an error text that is empty on success.
class [[nodiscard]] Status {
public:
    Status() = default;
    static Status failure(std::string text) { return Status(std::move(text), true); }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const std::string &error() const { return m_error; }

private:
    Status(std::string text, bool failed)
        : m_error(std::move(text))
        , m_failed(failed)
    {
    }
    std::string m_error;
    bool m_failed = false;
};

// A value or the text of what went wrong.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_value(std::move(value))
    {
    } // NOLINT: implicit on purpose
    static Result failure(std::string text) { return Result(std::move(text), 0); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const std::string &error() const { return m_error; }

    T &value() { return *m_value; }
    const T &value() const { return *m_value; }
    T &operator*() { return *m_value; }
    const T &operator*() const { return *m_value; }
    T *operator->() { return &*m_value; }
    const T *operator->() const { return &*m_value; }

    Status status() const { return ok() ? Status() : Status::failure(m_error); }

private:
    Result(std::string text, int)
        : m_error(std::move(text))
    {
    }
    std::optional<T> m_value;
    std::string m_error;
};

} // namespace kxr
