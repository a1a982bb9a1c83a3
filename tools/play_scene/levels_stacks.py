"""The play scene's stacks levels, in the format of levels.py's LEVELS."""

STACK_LEVELS = []
