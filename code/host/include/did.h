// The host's integer id of a design-data entity.
#pragma once

typedef int DID;
