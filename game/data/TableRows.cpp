#include "game/data/TableRows.h"

#include "game/data/TableValues.h"

namespace game {
namespace {

// Parses each column into its field; false at the first that does not parse.
struct RowParser {
    bool ok = true;
    void Int(std::string_view text, int32_t& out) {
        if (auto v = ParseTableInt(text))
            out = *v;
        else
            ok = false;
    }
    void Number(std::string_view text, float& out) {
        if (auto v = ParseTableNumber(text))
            out = *v;
        else
            ok = false;
    }
    template <class E>
    void Enum(std::string_view text, E& out) {
        if (auto v = ParseEnum<E>(text))
            out = *v;
        else
            ok = false;
    }
};

}  // namespace

std::optional<CreatureRow> RowOf(const CreatureData& record) {
    CreatureRow row;
    RowParser p;
    p.Int(record.hp, row.hp);
    p.Int(record.speed, row.speed);
    p.Int(record.damage, row.damage);
    p.Int(record.exp, row.exp);
    p.Int(record.gold, row.gold);
    p.Int(record.gem, row.gem);
    p.Number(record.attackRange, row.attackRange);
    p.Enum(record.aiType, row.aiType);
    p.Int(record.unlockedLevel, row.unlockedLevel);
    if (!p.ok) return std::nullopt;
    return row;
}

std::optional<WeaponRow> RowOf(const WeaponData& record) {
    WeaponRow row;
    RowParser p;
    p.Enum(record.category, row.category);
    p.Int(record.damage, row.damage);
    p.Int(record.maxDistance, row.maxDistance);
    p.Int(record.accuracy, row.accuracy);
    p.Number(record.rof, row.rof);
    p.Number(record.spreadRadius, row.spreadRadius);
    p.Int(record.price_gold, row.price_gold);
    p.Int(record.price_gem, row.price_gem);
    p.Number(record.damageDelay, row.damageDelay);
    if (!p.ok) return std::nullopt;
    return row;
}

}  // namespace game
