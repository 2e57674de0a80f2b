/*
 * Assigns a fresh record, so the defaults stay in the struct.
 */
#include "forces/UDamageRequest.h"

namespace UDamageRequest {

void InitDamageRequest(TDamageRequest& request) {
    request = TDamageRequest{};
}

} // namespace UDamageRequest
