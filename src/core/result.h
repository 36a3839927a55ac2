#pragma once
// A value or a user-facing error text. Command bodies answer with one of these; the router
// writes the value as JSON or the text as a JSON string.

#include <string>
#include <utility>
#include <variant>

namespace lumora {

struct Err {
  std::string text;
};

template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}  // NOLINT: implicit on purpose
  Result(Err err) : v_(std::move(err)) {}    // NOLINT
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  const std::string& error() const { return std::get<1>(v_).text; }

 private:
  std::variant<T, Err> v_;
};

// Success without a value (answered as JSON null).
struct Unit {};
using Status = Result<Unit>;
inline Status ok_status() { return Unit{}; }

}  // namespace lumora
