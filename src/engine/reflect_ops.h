#pragma once
// Operations over described fields: copy with remapping, read as text or number.
#include <optional>
#include <string>

#include "engine/component.h"

namespace engine {

class CloneMap;

/// Copies every described field of from into to (same class), remapping references.
void copyFields(const Component& from, Component& to, const CloneMap& map);
/// The field's value as JSON text (arrays as JSON arrays, references as paths or null).
std::string fieldToJson(const Component& c, const FieldInfo& f);
/// The value of a scalar field (or element i of an array field) as a number, when it is one.
std::optional<double> fieldNumber(const Component& c, const FieldInfo& f, int index = -1);
/// s as a JSON string literal: quotes, backslashes and every control character escaped.
std::string jsonString(const std::string& s);
/// The value as plain text (strings without quotes, objects as their paths).
std::string fieldText(const Component& c, const FieldInfo& f, int index = -1);

}  // namespace engine
