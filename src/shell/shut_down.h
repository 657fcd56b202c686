#pragma once
// The end-of-program routine: destroys the database objects (which closes
// them) and frees the seller's name and avatar, the browser pane's document
// and the pane's copy.
void ShutDown();
