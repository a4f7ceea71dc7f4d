#pragma once
// Everything a class needs to declare its serialisable fields.
#include "engine/assets/AssetCodecs.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/FieldCodecs.h"
#include "engine/assets/TypeRegistry.h"
