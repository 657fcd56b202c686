#pragma once
// The end-of-program routine: destroys the database objects (which closes
// them) and frees the seller's name and avatar.
void ShutDown();
