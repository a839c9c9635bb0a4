export const seasonCards = [
  { season: 'spring', label: 'Spring', months: 'Mar · Apr · May', accent: '#22c55e' },
  { season: 'summer', label: 'Summer', months: 'Jun · Jul · Aug', accent: '#f59e0b' },
  { season: 'fall', label: 'Fall', months: 'Sep · Oct · Nov', accent: '#a16207' },
  { season: 'winter', label: 'Winter', months: 'Dec · Jan · Feb', accent: '#0284c7' },
];

export type SeasonCardInfo = (typeof seasonCards)[number];
