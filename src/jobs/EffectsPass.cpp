#include "jobs/EffectsPass.h"

#include <algorithm>

int EffectTable::EnabledCount() const
{
    return int(std::count_if(Effects.begin(), Effects.end(),
                             [](const Effect& effect) { return effect.Enabled; }));
}

// The pass itself is being built; until then a rip with effects fails visibly.
QString ApplyEffects(const QString&, const EffectTable& table, const EffectsOutput&,
                     const EffectsProgress&, const std::atomic_bool&)
{
    if (table.EnabledCount() == 0) return {};
    return QStringLiteral("The effects are not available in this build.");
}
