#pragma once
// What a typed server call answers: the parsed record, or the error the views show. Either way
// the reply's text is kept for the log.
#include <string>
#include <utility>
#include <variant>

#include "core/full_localized_error.h"

namespace Quinterra {

template <class T>
class Result {
public:
    // Not answered yet: a failure with an empty error.
    Result() : m_value(FullLocalizedError{}) {}

    static Result Success(T value, std::string reply = {}) { return Result(std::move(value), std::move(reply)); }
    static Result Failure(FullLocalizedError error, std::string reply = {}, std::string cause = {}) {
        Result result(std::move(error), std::move(reply));
        result.m_cause = std::move(cause);
        return result;
    }

    bool ok() const { return std::holds_alternative<T>(m_value); }
    explicit operator bool() const { return ok(); }

    // Only when ok().
    T& value() { return std::get<T>(m_value); }
    const T& value() const { return std::get<T>(m_value); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }

    // Only when !ok().
    const FullLocalizedError& error() const { return std::get<FullLocalizedError>(m_value); }
    // The reply body as received ("ERROR" when the transport answered its failure).
    const std::string& reply() const { return m_reply; }
    // Why it failed, for the log: the HTTP status, the transport's own account (refused, reset,
    // timed out, TLS verification), "offline", or why the reply could not be read.
    const std::string& cause() const { return m_cause; }
    // False when the transport answered without sending (offline, no session).
    bool sent() const { return m_sent; }
    // True when the transport has already broadcast the failure's error.
    bool released() const { return m_released; }
    Result& Delivery(bool sent, bool released) {
        m_sent = sent;
        m_released = released;
        return *this;
    }

private:
    template <class V>
    Result(V&& value, std::string reply) : m_value(std::forward<V>(value)), m_reply(std::move(reply)) {}

    std::variant<T, FullLocalizedError> m_value;
    std::string m_reply;
    std::string m_cause;
    bool m_sent = true;
    bool m_released = false;
};

}  // namespace Quinterra
