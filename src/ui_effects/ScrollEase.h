#pragma once

namespace dp {

class ScrollList;

// The eased sideways scroll of an item list, shared by the item selection and the shop: places the list at
// the smoothstep of `t` (0 to 1) between `start` and `target`. A missing list is left alone.
void EaseScroll(ScrollList* list, float start, float target, float t);

// How far through an ease of `duration` seconds `elapsed` is; a zero duration is already done.
float EaseProgress(float elapsed, float duration);

} // namespace dp
