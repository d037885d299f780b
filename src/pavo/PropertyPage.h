#pragma once

#include "com/Object.h"

namespace pavo {

// The property pages of the two controls hold no fields: they are objects with an identity only.
class CPAVOPropPage final : public com::Object<com::IUnknown>
{
};

class CPAVOIPropPage final : public com::Object<com::IUnknown>
{
};

} // namespace pavo
