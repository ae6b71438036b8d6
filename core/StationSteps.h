#pragma once
// What the media keys may ask of the station lists: the neighbours of the
// station playing in the list it was started from, and the station played
// last, which a start of the program plays again on Play. The tray menu
// keeps the lists and plays the stations through its click routine.

class StationSteps {
public:
    virtual ~StationSteps() = default;

    // The station started last came from a list that holds other stations.
    virtual bool hasNeighbours() const = 0;
    // Starts the next (+1) or previous (-1) station of that list, round
    // from its end to its start.
    virtual void step(int direction) = 0;
    // A station was played last time, or in this run.
    virtual bool hasLastStation() const = 0;
    virtual void playLastStation() = 0;
};
