// Requests to end the program that come from outside the window: SIGTERM and
// SIGHUP (a logout, a closed terminal, a service manager) and the session
// manager's request to save before logout.
#pragma once

class TForm1;

// From now on a termination signal closes form as an unwatched desktop close
// does, through the event loop (the signal handler itself only wakes it up),
// and the session manager's save request saves the series.
void installTerminationRequests(TForm1& form);
