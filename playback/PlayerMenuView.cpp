#include "playback/PlayerMenuView.h"

#include "core/PlayerState.h"

#include <QAction>

PlayerMenuView::PlayerMenuView(const PlayerState& state, QAction* play, QAction* stop, QAction* record,
                               QObject* parent)
    : QObject(parent), state_(state), play_(play), stop_(stop), record_(record)
{
    connect(&state_, &PlayerState::phaseChanged, this, &PlayerMenuView::showPhase);
    connect(&state_, &PlayerState::recordingChanged, this, &PlayerMenuView::showRecording);
    connect(&state_, &PlayerState::streamsChanged, this, &PlayerMenuView::showPlaylist);
    if (state_.isActive())
        showPhase();
    if (state_.isRecording())
        showRecording();
}

void PlayerMenuView::showPhase()
{
    play_->setCheckable(true);
    play_->setChecked(state_.isActive());
}

void PlayerMenuView::showRecording()
{
    record_->setCheckable(true);
    record_->setChecked(state_.isRecording());
}

void PlayerMenuView::showPlaylist()
{
    const bool playable = state_.hasPlaylist();
    play_->setEnabled(playable);
    stop_->setEnabled(playable);
}
