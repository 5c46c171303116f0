/*
 * Offers ClickCompleted as a named operation that only writes a log line.
 */
#include "presentation/hand.h"

#include "platform/log.h"

namespace bs {

Hand::Hand() { defineOperation("ClickCompleted", [this] { ClickCompleted(); }); }

void Hand::ClickCompleted() { log().info("Click Completed 1"); }

}  // namespace bs
