#pragma once

#include <graphene.h>

namespace drelko::ui {

// Graphene's own initializer macros are C compound literals, which C++ does not have.
inline graphene_rect_t rectOf(float x, float y, float width, float height) {
    return graphene_rect_t{{x, y}, {width, height}};
}

inline graphene_point_t pointOf(float x, float y) {
    return graphene_point_t{x, y};
}

}  // namespace drelko::ui
