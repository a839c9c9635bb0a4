/** The local calendar year when the page's script started; the planning pages open on it. */
export const currentYear = new Date().getFullYear();
