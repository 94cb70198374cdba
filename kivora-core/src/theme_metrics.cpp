/*
 * Turns the optional metrics object into a map from name to number, stopping at the first member
 * whose name is off the list, whose value is not a number or whose number lies outside 0 to 24,
 * both ends included.
 */
#include "json_members.h"
#include "theme_parts.h"
#include "theme_rules.h"

namespace kivora {

Result<std::map<std::string, double>> validate_metrics(const rapidjson::Value* metrics) {
  std::map<std::string, double> values;
  if (metrics == nullptr) return values;
  if (!metrics->IsObject()) return fail("metrics debe ser un objeto");

  for (const auto& [key, value] : JsonMembers(*metrics)) {
    if (!is_metric_key(key)) return fail("clave de metrics fuera de la lista blanca: " + quoted(key));
    if (!value->IsNumber()) return fail("el valor de " + quoted(key) + " debe ser un número");
    const double number = value->GetDouble();
    if (!within(number, 0, kMaxMetricValue)) return fail(quoted(key) + " debe estar entre 0 y 24");
    values.emplace(key, number);
  }
  return values;
}

}  // namespace kivora
