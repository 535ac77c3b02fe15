"""Scripts run from the checkout's top; the test server is imported by the page's tests."""
