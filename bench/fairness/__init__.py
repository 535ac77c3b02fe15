"""The fairness tool's checks and the page written from its output."""
