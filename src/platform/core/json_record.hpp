#pragma once
// Reading a JSON object into a plain struct by field name.
//
//   JsonRecord<AdIds> record;
//   record.field("Banner", &AdIds::Banner).field("showno", &AdIds::showno);
//   JsonReadResult result = record.read(text, adIds);
//
// Keys match exactly (case-sensitive); keys the document lacks keep the struct's values; keys the
// record does not declare are ignored. A wrong type anywhere is an error naming the field, and then
// the struct is left untouched: a record is either read whole or not at all.
// Documents come from outside (downloads, files), so their size and nesting depth are capped:
// copying or printing a very deep document recurses once per level and can overflow the stack.

#include <cstddef>
#include <cstdint>
#include <fmt/format.h>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pinrova {

struct JsonLimits {
  std::size_t maxBytes = 1 << 20;  // default 1 MiB
  int maxDepth = 32;               // default 32 levels of objects and arrays, the outer object included
};

// Empty error means success.
struct JsonReadResult {
  std::string error;
  bool ok() const { return error.empty(); }
};

namespace json_detail {

template <class V>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class V>
constexpr bool isSupported() {
  if constexpr (IsVector<V>::value) {
    return isSupported<typename V::value_type>();
  } else {
    return std::is_same_v<V, int> || std::is_same_v<V, float> || std::is_same_v<V, double> ||
           std::is_same_v<V, bool> || std::is_same_v<V, std::string>;
  }
}

// Converts `value` into `out`; on a mismatch returns why, leaving `out` as it was.
template <class V>
std::string readValue(const nlohmann::json& value, V& out) {
  if constexpr (std::is_same_v<V, bool>) {
    if (!value.is_boolean()) return fmt::format("expected a boolean, got {}", value.type_name());
    out = value.get<bool>();
  } else if constexpr (std::is_same_v<V, int>) {
    if (value.is_number_float()) return "expected an integer, got a fractional number";
    if (!value.is_number_integer()) return fmt::format("expected an integer, got {}", value.type_name());
    constexpr auto intMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    if (value.is_number_unsigned()) {
      const auto n = value.get<std::uint64_t>();
      if (n > intMax) return fmt::format("integer {} is out of range", n);
      out = static_cast<int>(n);
    } else {
      const auto n = value.get<std::int64_t>();
      if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        return fmt::format("integer {} is out of range", n);
      }
      out = static_cast<int>(n);
    }
  } else if constexpr (std::is_floating_point_v<V>) {
    if (!value.is_number()) return fmt::format("expected a number, got {}", value.type_name());
    const auto n = value.get<double>();
    if (n > std::numeric_limits<V>::max() || n < std::numeric_limits<V>::lowest()) {
      return fmt::format("number {} is out of range", n);
    }
    out = static_cast<V>(n);
  } else if constexpr (std::is_same_v<V, std::string>) {
    if (!value.is_string()) return fmt::format("expected a string, got {}", value.type_name());
    out = value.get<std::string>();
  } else {
    if (!value.is_array()) return fmt::format("expected an array, got {}", value.type_name());
    V items(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      std::string why = readValue(value[i], items[i]);
      if (!why.empty()) return fmt::format("element {}: {}", i, why);
    }
    out = std::move(items);
  }
  return {};
}

}  // namespace json_detail

// Parses `text` as any one JSON value, refusing containers nested deeper than `maxDepth` (the
// outermost counts as level 1). Fails when the text is not valid JSON (an empty text is not).
// `allowComments` accepts /* */ and // comments, which hand-written files use.
inline JsonReadResult parseJsonValue(std::string_view text, nlohmann::json& out, int maxDepth,
                                     bool allowComments = false) {
  // The parser itself is not recursive; refusing deep containers as they open keeps the tree we
  // build (and later copy) shallow.
  bool tooDeep = false;
  const auto limitDepth = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                       event == nlohmann::json::parse_event_t::array_start;
    if (opens && depth >= maxDepth) tooDeep = true;
    return !tooDeep;
  };
  nlohmann::json parsed;
  try {
    parsed = nlohmann::json::parse(text.begin(), text.end(), limitDepth, true, allowComments);
  } catch (const nlohmann::json::exception& e) {
    if (!tooDeep) {
      // what() starts with "[json.exception.parse_error.101] "; the rest is the useful part.
      std::string_view why = e.what();
      if (const auto end = why.find("] "); why.starts_with("[json.") && end != std::string_view::npos) {
        why.remove_prefix(end + 2);
      }
      return {fmt::format("not valid JSON: {}", why)};
    }
  }
  if (tooDeep) return {fmt::format("document is nested deeper than {} levels", maxDepth)};
  out = std::move(parsed);
  return {};
}

// Parses `text` as one JSON object. Fails when the text is over the size cap, empty or blank,
// not valid JSON, nested deeper than the cap, or something other than an object.
inline JsonReadResult parseJsonObject(std::string_view text, nlohmann::json& outObject,
                                      const JsonLimits& limits = {}) {
  if (text.size() > limits.maxBytes) {
    return {fmt::format("document is {} bytes, over the limit of {}", text.size(), limits.maxBytes)};
  }
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {"document is empty"};
  nlohmann::json parsed;
  if (JsonReadResult read = parseJsonValue(text, parsed, limits.maxDepth); !read.ok()) return read;
  if (!parsed.is_object()) return {fmt::format("document is not a JSON object but {}", parsed.type_name())};
  outObject = std::move(parsed);
  return {};
}

template <class T>
class JsonRecord {
 public:
  // Declares that the document's key `key` fills `member`. Returns *this so declarations chain.
  template <class V>
  JsonRecord& field(std::string key, V T::*member) {
    static_assert(json_detail::isSupported<V>(),
                  "record fields are int, float, double, bool, std::string or std::vector of those");
    fields_.push_back({std::move(key), [member](const nlohmann::json& value, T& record) {
                         return json_detail::readValue(value, record.*member);
                       }});
    return *this;
  }

  // Reads a document's text into `out`. On any error `out` is unchanged.
  JsonReadResult read(std::string_view text, T& out, const JsonLimits& limits = {}) const {
    nlohmann::json object;
    JsonReadResult parsed = parseJsonObject(text, object, limits);
    if (!parsed.ok()) return parsed;
    return readObject(object, out);
  }

  // Reads an already parsed object into `out`. On any error `out` is unchanged.
  JsonReadResult readObject(const nlohmann::json& object, T& out) const {
    if (!object.is_object()) return {fmt::format("document is not a JSON object but {}", object.type_name())};
    T filled = out;
    for (const Field& f : fields_) {
      const auto found = object.find(f.key);
      if (found == object.end()) continue;
      std::string why = f.assign(*found, filled);
      if (!why.empty()) return {fmt::format("field \"{}\": {}", f.key, why)};
    }
    out = std::move(filled);
    return {};
  }

 private:
  struct Field {
    std::string key;
    std::function<std::string(const nlohmann::json&, T&)> assign;
  };
  std::vector<Field> fields_;
};

}  // namespace pinrova
