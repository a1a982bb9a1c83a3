"""The play scene's far levels, in the format of levels.py's LEVELS."""

FAR_LEVELS = []
