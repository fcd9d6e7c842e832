/*
 * `refresh` always empties the card first and emits `changed` even when no car is shown.
 */
#include "app/cards/card_presenter.h"

#include "core/globals.h"

namespace voltaro {

void CardPresenter::refresh() {
  clear();
  if (const auto shown = globals().anzeigeAutoProfile) show(*shown);
  emit changed();
}

void CardPresenter::clear() {
  title_.clear();
  rows_.clear();
}

}  // namespace voltaro
